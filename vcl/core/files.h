#pragma once
// Reading a file whole, and writing one whole or not at all.

#include "sysutils.h"

// A file that cannot be created or written.
class VCL_API EFCreateError : public Exception {
public:
  using Exception::Exception;
};

// The bytes of FileName. Raises EFOpenError naming the file and the system's reason
// ("Cannot open file a.dfm: No such file or directory"; a folder: "Is a directory").
VCL_API String ReadWholeFile(const String& FileName);

// Writes Data to FileName through a new file beside it (in the same folder, so on the
// same file system), with a name no other file has, flushed to the disk and then
// renamed over FileName: whatever fails (a full disk, no right to write, a crash),
// FileName holds either its old contents or all of Data, never a part. A file that
// existed keeps its permissions; a link is followed, and the file it names is
// replaced. Raises EFCreateError naming the file and the reason; the new file is then
// removed.
VCL_API void SaveFileAtomically(const String& FileName, const String& Data);
