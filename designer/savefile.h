#pragma once
// Writing a file whole or not at all.

#include "sysutils.h"

// A file that cannot be created or written.
class EFCreateError : public Exception {
public:
  using Exception::Exception;
};

// Writes Data to FileName through a new file beside it (in the same folder, so on the
// same file system), flushed to the disk and then renamed over FileName: whatever
// fails (a full disk, no right to write, a crash), FileName holds either its old
// contents or all of Data, never a part. A file that existed keeps its permissions;
// a link is followed, and the file it names is replaced. Raises EFCreateError naming
// the file and the reason; the new file is then removed.
void SaveFileAtomically(const String& FileName, const String& Data);
