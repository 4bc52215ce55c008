#pragma once
// Form files: component trees stored in a form file, in the text or the binary format
// (formtree.h describes both; the reader tells them apart by the binary signature).
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     Font.Charset = DEFAULT_CHARSET
//     object Herald1: THerald
//       Align = alBottom
//       MsgText.Strings = (
//         'first'
//         'second')
//       OnTimer = Herald1Timer
//     end
//   end
//
// Reading applies each stored property through the published-property table of the
// component's class (typinfo.h) and creates the nested components by their registered
// class names; events name a published method of the root's class. Writing stores the
// properties that are stored (TPropInfo::IsStored), in table order; a component read
// from a file writes the properties the file held in the file's order (each one the
// file did not hold after the one before it in the table).
//
// With TFormReadOptions::KeepFormData, what a class keeps without a property
// (TKeptPropInfo: DesignSize, ExplicitLeft, OldCreateOrder), an inherited or inline
// object's kind, a child position and, in a forgiving read, whatever could not be
// applied go into the component's TKeptFormData and are written back where they stood;
// the root keeps the file itself, for WriteComponentFile.
//
// Strict by default: an unknown class, property or method is an error. A forgiving read
// (TFormReadOptions::OnError, or ForgivingRead for the usual case) skips them instead:
//
//   std::vector<TFormSkip> skipped;
//   TForm form(nullptr);
//   ReadComponent(data, &form, "unit1.dfm", ForgivingRead(skipped, &TForm::StaticClassInfo()));
//   for (const TFormSkip& s : skipped) std::fprintf(stderr, "%s\n", s.Message.c_str());
//   ...
//   String again = WriteComponentText(form); // what was skipped is written back in place
//   String same = WriteComponentFile(form);  // the file as read, but for what changed since
//
// A root whose stored class is not registered (a program's own form class, TForm1) is
// read into a component of TFormReadOptions::RootClass, keeping the stored class name
// (TKeptFormData::ClassName) for writing; its events, having no methods to bind, keep
// the names of their handlers (a TNotifyEvent with a MethodName and no handler).

#include <functional>
#include <memory>
#include <vector>

#include "classes.h"
#include "formtree.h"
#include "vclexport.h"

class TClassInfo;

// What a forgiving read may skip.
enum class TFormSkipKind {
  UnknownProperty, // a property the object's class (or a sub-object, Font.Foo) does not have
  UnknownClass,    // an object of a class that is not registered: skipped with all it holds
  UnknownMethod,   // an event naming a method the root's class does not have: kept by name
  InvalidValue,    // a value the property does not take: kept as read, the component keeps its own
  Misplaced,       // an object that cannot stand where it does (a control on a label): kept as read
};

// One thing the reader could not apply.
struct TFormSkip {
  TFormSkipKind Kind = TFormSkipKind::UnknownProperty;
  String SourceName;
  TFormFormat Format = TFormFormat::Text;
  int Line = 0;  // where it starts: line of a text file, byte offset of a binary one
  String Object; // the object it is in (or, for UnknownClass, the object itself): its name, else its class
  String Name;   // the property ("Font.Pitch"), the class ("TPageControl") or the method
  // The whole report, as the strict read raises it:
  // "unit1.dfm line 12: Unknown property 'Pitch' of TFont (in Label1.Font.Pitch)".
  String Message;
};

// Called for each skippable error before it becomes one; setting Handled to true skips
// it (and, with KeepFormData, keeps what was skipped, see TKeptFormData). Other errors
// (a malformed file, an object property given a value) always end the read.
using TFormErrorEvent = std::function<void(const TFormSkip& Error, bool& Handled)>;

struct TFormReadOptions {
  // Empty: strict, every skippable error ends the read.
  TFormErrorEvent OnError;
  // The class to read a root of an unregistered class as. ReadComponentText accepts
  // such a root when Root is of this class or derives from it; CreateComponentFromText
  // creates an object of this class for it. The stored class name is kept for writing.
  // nullptr: the root's class must be Root's (or, when creating, a registered one).
  const TClassInfo* RootClass = nullptr;
  // Whether each component read gets its TKeptFormData, and the root the file
  // (TKeptFormData::File), for writing the form back as it was read: what a design host
  // or a converter needs, and an application does not.
  bool KeepFormData = false;
  // The code page of a text file that is not UTF-8, and of the one-byte strings of a
  // binary one (see ParseForm).
  int CodePage = kDefaultCodePage;
};

// Options that skip everything that can be skipped, add each skip to Report, in the
// order met, and keep what was skipped (KeepFormData) to write it back.
VCL_API TFormReadOptions ForgivingRead(std::vector<TFormSkip>& Report, const TClassInfo* RootClass = nullptr);

// A form file as it was read, kept with the form it was read into (TKeptFormData::File)
// so that the form can be written back into it: in its format and shape (text or binary,
// with or without the resource header), its layout, line ends and code page, with only
// the parts that changed since the read written anew.
struct TFormFile {
  String Data;        // the file's bytes
  String SourceName;
  int CodePage = kDefaultCodePage; // as given to the read
  TFormFileInfo Info;
  TFormObject Tree;    // Data parsed, with where each part stands in it
  TFormObject Written; // the form's tree (WriteComponentTree) right after the read
};

// The TFormFile of Data for a form whose tree is Written now (after a save, say). Raises
// the reader's EReadError when Data is not a form file.
VCL_API std::shared_ptr<const TFormFile> KeepFormFile(const String& Data, const String& SourceName, int CodePage,
                                                      TFormObject Written);
// The file's data with what differs between File.Written and Now written in place: a
// changed property replaces the property the file held (or goes after the one before it,
// in the indentation and line ends of the file), an object taken away takes its lines
// with it, a new one is written as WriteComponentText writes it. Now equal to
// File.Written gives the data unchanged, byte for byte.
VCL_API String WriteFormInto(const TFormFile& File, const TFormObject& Now);
// Root written back into File, or without one into the file Root was read from (its
// TKeptFormData::File); without either as WriteComponentText writes it.
VCL_API String WriteComponentFile(const TComponent& Root, const TFormFile* File = nullptr);

// A value kept in its place among a component's stored properties. Place is the
// property's index in TKeptFormData::PropertyOrder.
struct TKeptProperty {
  std::size_t Place = 0;
  TFormProperty Property;
};

// An object kept (with everything nested in it) in its place among the objects nested
// in the component. Place is its index among those objects in the file, as
// TKeptFormData::Place counts them.
struct TKeptObject {
  std::size_t Place = 0;
  TFormObject Object;
};

// What the form file a component was read from held beyond the values of its
// properties. A read with KeepFormData gives every component it reads one
// (TComponent::KeptFormData);
// the writer writes it back: the object's kind, child position and class name, each kept
// property after the property that preceded it in the file (or the nearest earlier one
// still written), each kept object after the nested object that preceded it. Whoever
// changes a form may edit it: removing a kept object drops it from the file, for one.
struct TKeptFormData {
  TFormObjectKind Kind = TFormObjectKind::Object;
  std::optional<std::int64_t> ChildPos;
  // Set for a root read as another class (TFormReadOptions::RootClass): the class name
  // written for it.
  String ClassName;
  // The component's index among the objects nested in the same object of the file.
  std::size_t Place = 0;
  // The names of the properties the file held for the component, in file order: the
  // order the writer writes them in.
  std::vector<String> PropertyOrder;
  // Values kept for the class (TKeptPropInfo) and, in a forgiving read, unknown
  // properties, as read.
  std::vector<TKeptProperty> Properties;
  // Objects of unknown classes nested in this component's object, as read.
  std::vector<TKeptObject> Objects;
  // In a forgiving read, the properties (dotted names: Font.Charset) whose value in the
  // file they did not take (TFormSkipKind::InvalidValue), with the value each had right
  // after the read: kept in Properties, such a value is written back while the
  // property's value stays as it was, and gives way to the new value once it changes.
  std::vector<std::pair<String, TValue>> Invalid;
  // The root's: the file it was read from.
  std::shared_ptr<const TFormFile> File;
  // The values right after the read of the TPropInfo::StoredAsRead properties that the
  // file did not hold: such a property is written once its value differs.
  std::vector<std::pair<String, TValue>> Absent;
  // Integer properties that held another number right after the read than the file
  // gave them (a tab order is a place among the controls read, and skipped ones no
  // longer fill theirs): while the value is unchanged the file's number is written.
  struct TAsRead {
    String Name;
    TValue InFile;
    TValue AfterRead;
  };
  std::vector<TAsRead> AsRead;
};

// Reads a form file (Data: its contents, in either format and shape) into Root, which must be of
// the root object's class (see TFormReadOptions::RootClass): sets its name and
// properties, creates the nested components (owned by Root, parented to the object they
// are nested in), then calls Loaded on every component read. SourceName goes into error
// messages. A malformed file raises EReadError naming the line (the byte offset in a
// binary file) where the faulty construct starts; the components created by the failed
// read are freed and Root gets its previous name, property values and kept data back.
// Errors raised by Loaded itself propagate unchanged, after the same clean-up.
// An "inherited" object whose component Root already owns (made by an ancestor's form)
// is read into that component.
VCL_API void ReadComponent(const String& Data, TComponent* Root, const String& SourceName = String(),
                           const TFormReadOptions& Options = TFormReadOptions());
// Reads the form file FileName into Root as ReadComponent does; a file that cannot be
// read raises EFOpenError ("Cannot open file a.dfm: No such file or directory").
VCL_API void ReadComponentFile(const String& FileName, TComponent* Root,
                               const TFormReadOptions& Options = TFormReadOptions());

// Creates the root object by its registered class name (or as Options.RootClass), owned
// by Owner, then reads Data into it as ReadComponent does. Nothing is left behind
// on error.
VCL_API TComponent* CreateComponentFromText(const String& Data, TComponent* Owner, const String& SourceName = String(),
                                            const TFormReadOptions& Options = TFormReadOptions());

// The tree of Root and the components it lists (GetChildren), with their kept data.
// Raises Exception for a tree nested deeper than the readers accept (128 objects).
VCL_API TFormObject WriteComponentTree(const TComponent& Root);
// WriteComponentTree in the text format, and in the binary one.
VCL_API String WriteComponentText(const TComponent& Root);
VCL_API String WriteComponentBinary(const TComponent& Root);
