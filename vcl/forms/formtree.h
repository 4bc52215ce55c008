#pragma once
// Form files as trees. A form file stores one object (the root, usually a form) with
// its properties and the objects nested in it, in one of two formats:
//
// Text:
//   object Form1: TForm1                       object, inherited or inline; a child
//     Caption = 'Form1'                        position may follow: object L: TLabel [0]
//     Font.Charset = DEFAULT_CHARSET           identifiers, dotted ones too (DataModule1.Table1)
//     Tag = -5                                 integers (64-bit); $hex, of 8 digits a 32-bit pattern
//     Scale = 0.500000000000000000             floats; 1.5s single, 125000c currency
//                                              (ten-thousandths), 45000.5d date
//     Hint = 'it''s'#13#10'done' +             strings: quoted pieces, #nnn UTF-16 units
//       ' and more'                            (a surrogate pair makes one character), +
//     Anchors = [akLeft, akTop]                sets of identifiers
//     DesignSize = (                           lists of any values
//       571
//       384)
//     Columns = <                              collections of items
//       item
//         Width = 64
//       end>
//     Glyph.Data = {                           binary data in hex
//       0A000000424D...}
//     object Label1: TLabel ... end            nested objects
//   end
//
// Binary: the signature TPF0, then the root object: an optional flags byte 0xF0 | flags
// (1 inherited, 2 a child position follows as a value, 4 inline), class name and object
// name as short strings, the properties (short-string name, then a value), a 0 byte, the
// nested objects, a 0 byte. Each value is a type byte and its data, integers
// little-endian in the smallest type that holds them (TBinaryValueType). Strings of the
// one-byte types hold characters of a Windows code page: the reader takes the one it is
// given (Western, 1252, by default), the writer puts only ASCII in them and anything
// else in UTF-8.
//
// Both formats hold the same trees: any tree read from one writes to the other, a tree
// read from text and written in the binary format reads back to the same tree, and text
// written from any tree reads back to one that writes the same text again. Reading needs
// no class registry: the tree is what the file says, whatever classes it names.

#include <cstdint>
#include <optional>
#include <vector>

#include "codepage.h"
#include "sysutils.h"
#include "value.h"
#include "vclexport.h"

enum class TFormObjectKind {
  Object,    // object Name: TClass
  Inherited, // inherited Name: TClass: the object comes from the ancestor form; these are its changes
  Inline,    // inline Name: TClass: an embedded frame
};

struct VCL_API TFormObject {
  TFormObjectKind Kind = TFormObjectKind::Object;
  String Name; // empty for an unnamed object ("object TClass")
  String ClassName;
  std::optional<std::int64_t> ChildPos; // "object Label1: TLabel [0]"
  int Line = 0;                         // where it starts: line of a text file, byte offset of a binary one
  // In the order read; a text file's properties written after nested objects join the
  // others (both formats write properties first).
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  // Where it stands in the data it was read from, as byte offsets: its first byte and
  // the byte after its last; the end of its header (after the class, the name or the
  // child position); where its properties end (binary: their closing 0 byte; text: the
  // end of the last one, or of the header) and where its nested objects end (binary:
  // their closing 0 byte; text: the "end" keyword).
  std::size_t Begin = 0, End = 0, HeaderEnd = 0, PropertiesEnd = 0, ChildrenEnd = 0;

  // Equal content; positions in the file are not compared.
  bool operator==(const TFormObject& o) const;
  bool operator!=(const TFormObject& o) const { return !(*this == o); }
};

enum class TFormFormat { Text, Binary };

// Type bytes of the binary format's values.
enum class TBinaryValueType : std::uint8_t {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WString = 18,
  Int64 = 19,
  Utf8String = 20,
  Double = 21,
};

// The binary format's first four bytes.
constexpr char kBinaryFormSignature[] = "TPF0";
// The first bytes of a 16-bit resource header, which binary form files often carry in
// front of the signature: FF 0A 00, the resource name (the root's class in capitals), a
// 0 byte, two flag bytes 30 10, the length of the data after it (4 bytes,
// little-endian), then the data.
constexpr char kResourceHeaderStart[] = "\xFF\x0A\x00";

// Binary when Data starts with the signature or a resource header, text otherwise.
VCL_API TFormFormat FormFormatOf(const String& Data);

// What ParseForm found out about a file beside its tree.
struct TFormFileInfo {
  TFormFormat Format = TFormFormat::Text;
  // The length of the resource header in front of the binary data; 0 for none.
  std::size_t ResourceHeader = 0;
  // Text whose bytes are not UTF-8 throughout was read in this single-byte code page;
  // 0 for UTF-8. The one-byte strings of a binary file are read in the code page given.
  int CodePage = 0;
};

// Parses a whole form file of either format (told apart by the signature). Raises
// EReadError "<SourceName> line <n>: <what>" for a text file, "<SourceName> offset <n>:
// <what>" (a byte offset) for a binary one, with the place where the faulty construct
// starts; data that is neither raises "<SourceName>: not a form file (it starts with
// 4D 5A 90 00 ...)". A text file may start with a UTF-8 byte-order mark and use either
// line end; one that is not UTF-8 throughout is read, all of it, in CodePage (a
// single-byte code page, codepage.h), as are the one-byte strings of a binary file.
// Info, when given, gets what was found out.
VCL_API TFormObject ParseForm(const String& Data, const String& SourceName = String(),
                              int CodePage = kDefaultCodePage, TFormFileInfo* Info = nullptr);
// Parses text of the text format that holds one object or several, one after another
// (components copied to a clipboard), in UTF-8, with the errors ParseForm raises.
VCL_API std::vector<TFormObject> ParseFormObjects(const String& Text, const String& SourceName = String());

// The text form of a tree: two spaces per level, LF line ends, strings of printable
// ASCII in quotes and every other character as #code (UTF-16 units), strings longer than
// 64 characters in pieces joined with + over lines, floats with 18 decimals
// (8.000000000000000000) or as many more as the value needs. Raises Exception for a tree
// that text cannot hold (a name that is not an identifier, a float that is not finite).
VCL_API String FormToText(const TFormObject& Root);
// The binary form of a tree: the signature and the data, or with ResourceHeader the
// same behind a resource header. Raises Exception for a tree the format cannot hold (a
// name longer than 255 bytes, a float that is not finite).
VCL_API String FormToBinary(const TFormObject& Root, bool ResourceHeader = false);
