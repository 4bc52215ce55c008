// Writing a form back into the file it was read from: the file's bytes, with only the
// parts whose tree changed since the read written anew, in the file's own layout.
#include <algorithm>

#include "formfile.h"
#include "formfile_p.h"

using namespace formfile_detail;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

const TFormProperty* LastNamed(const std::vector<TFormProperty>& Props, const String& Name)
{
  const TFormProperty* found = nullptr;
  for (const TFormProperty& p : Props)
    if (SameText(p.Name, Name)) found = &p;
  return found;
}

std::size_t CountNamed(const std::vector<TFormProperty>& Props, const String& Name)
{
  std::size_t n = 0;
  for (const TFormProperty& p : Props)
    if (SameText(p.Name, Name)) ++n;
  return n;
}

// The K-th property named Name (from 0), or null.
const TFormProperty* Named(const std::vector<TFormProperty>& Props, const String& Name, std::size_t K)
{
  for (const TFormProperty& p : Props)
    if (SameText(p.Name, Name) && K-- == 0) return &p;
  return nullptr;
}

// What matches objects nested in the same object across trees: the name, or for an
// unnamed one its class and its place among the unnamed ones of that class. A name a
// file gives twice (the second object is kept as read) counts its place too.
std::vector<String> Keys(const std::vector<TFormObject>& Objects)
{
  std::vector<String> keys;
  for (const TFormObject& o : Objects) {
    if (!o.Name.empty()) {
      const String key = LowerCase(o.Name);
      int n = 0;
      for (const String& k : keys)
        if (k == key || k.compare(0, key.size() + 1, key + "/") == 0) ++n;
      keys.push_back(n ? key + "/" + IntToStr(n) : key);
      continue;
    }
    int n = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (Objects[i].Name.empty() && SameText(Objects[i].ClassName, o.ClassName)) ++n;
    keys.push_back(":" + LowerCase(o.ClassName) + ":" + IntToStr(n));
  }
  return keys;
}

int Find(const std::vector<String>& Keys, const String& Key)
{
  for (std::size_t i = 0; i < Keys.size(); ++i)
    if (Keys[i] == Key) return static_cast<int>(i);
  return -1;
}

class TLayoutWriter {
public:
  explicit TLayoutWriter(const TFormFile& File) : F(File), D(File.Data), FBinary(File.Info.Format == TFormFormat::Binary)
  {
    const std::size_t lf = D.find('\n');
    if (lf != String::npos && lf > 0 && D[lf - 1] == '\r')
      FEol = "\r\n";
    else if (lf == String::npos && D.find('\r') != String::npos)
      FEol = "\r";
  }

  String Write(const TFormObject& Now)
  {
    Object(F.Tree, F.Written, Now, 1);
    if (FEdits.empty()) return D;
    // At one place, what is inserted goes before what is replaced or taken away.
    std::stable_sort(FEdits.begin(), FEdits.end(), [](const TEdit& a, const TEdit& b) {
      if (a.Begin != b.Begin) return a.Begin < b.Begin;
      return a.Begin == a.End && b.Begin != b.End;
    });
    String out;
    out.reserve(D.size() + D.size() / 8);
    std::size_t at = 0;
    for (const TEdit& e : FEdits) {
      // Edits never overlap: a part taken away or replaced is not looked into.
      if (e.Begin < at) continue;
      out.append(D, at, e.Begin - at);
      out += e.Text;
      at = e.End;
    }
    out.append(D, at, String::npos);
    // The resource header counts the data after it.
    const std::size_t header = F.Info.ResourceHeader;
    if (header >= 4) {
      std::uint64_t length = 0;
      for (int i = 0; i < 4; ++i) length |= std::uint64_t(static_cast<unsigned char>(D[header - 4 + i])) << (8 * i);
      length = length + out.size() - D.size();
      for (int i = 0; i < 4; ++i) out[header - 4 + i] = static_cast<char>(length >> (8 * i));
    }
    return out;
  }

private:
  struct TEdit {
    std::size_t Begin, End;
    String Text;
  };

  void Edit(std::size_t Begin, std::size_t End, String Text) { FEdits.push_back({Begin, End, std::move(Text)}); }

  // ---- Text layout ----------------------------------------------------------------

  std::size_t LineStart(std::size_t Pos) const
  {
    while (Pos > 0 && D[Pos - 1] != '\n' && D[Pos - 1] != '\r') --Pos;
    return Pos;
  }
  // After the line end of the line that Pos is on (or the end of the data).
  std::size_t NextLine(std::size_t Pos) const
  {
    while (Pos < D.size() && D[Pos] != '\n' && D[Pos] != '\r') ++Pos;
    if (Pos < D.size() && D[Pos] == '\r') ++Pos;
    if (Pos < D.size() && D[Pos] == '\n' && (Pos == 0 || D[Pos - 1] != '\r' || FEol != "\r")) ++Pos;
    return Pos;
  }
  bool AloneOnLines(std::size_t Begin, std::size_t End) const
  {
    for (std::size_t i = LineStart(Begin); i < Begin; ++i)
      if (!IsBlank(D[i])) return false;
    for (std::size_t i = End; i < D.size() && D[i] != '\n' && D[i] != '\r'; ++i)
      if (!IsBlank(D[i])) return false;
    return true;
  }
  bool RestIsBlank(std::size_t Pos) const
  {
    for (std::size_t i = Pos; i < D.size() && D[i] != '\n' && D[i] != '\r'; ++i)
      if (!IsBlank(D[i])) return false;
    return true;
  }
  // Text put before what stands at Pos, with a blank between them when that touches
  // it: a token of the file may end where the next begins ('a'B = 1).
  String Apart(String Text, std::size_t Pos) const
  {
    if (Pos < D.size() && !IsBlank(D[Pos]) && D[Pos] != '\n' && D[Pos] != '\r') Text += ' ';
    return Text;
  }
  String IndentOf(std::size_t Pos) const
  {
    const std::size_t start = LineStart(Pos);
    for (std::size_t i = start; i < Pos; ++i)
      if (!IsBlank(D[i])) return String();
    return D.substr(start, Pos - start);
  }
  // The indentation of what is nested in O.
  String InnerIndent(const TFormObject& O) const
  {
    if (!O.Properties.empty()) return IndentOf(O.Properties.front().Begin);
    if (!O.Children.empty()) return IndentOf(O.Children.front().Begin);
    return IndentOf(O.Begin) + "  ";
  }
  // Canonical text (LF, level 0) laid out at Indent with the file's line ends, in the
  // file's code page. The first line gets no indentation of its own.
  String Layout(const String& Text, const String& Indent) const
  {
    String s = Text;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    String out;
    for (char c : s) {
      if (c == '\n')
        out += FEol + Indent;
      else
        out += c;
    }
    if (F.Info.CodePage != 0) {
      String encoded;
      if (ToCodePage(out, F.Info.CodePage, encoded)) return encoded;
    }
    return out;
  }
  void Remove(std::size_t Begin, std::size_t End)
  {
    if (FBinary) {
      Edit(Begin, End, String());
    } else if (AloneOnLines(Begin, End)) {
      Edit(LineStart(Begin), NextLine(End), String());
    } else {
      Edit(Begin, End, String());
    }
  }
  // Text inserted as lines of their own after the line that After is on.
  void InsertLines(std::size_t After, const String& Indent, const String& Text)
  {
    // Something else after it on its line: the new lines go right after it.
    if (!RestIsBlank(After)) {
      Edit(After, After, Apart(FEol + Indent + Layout(Text, Indent), After));
      return;
    }
    const std::size_t at = NextLine(After);
    const bool ended = at > 0 && (D[at - 1] == '\n' || D[at - 1] == '\r');
    if (ended)
      Edit(at, at, Indent + Layout(Text, Indent) + FEol);
    else
      Edit(at, at, FEol + Indent + Layout(Text, Indent));
  }

  // Whether the line Pos is on holds nothing but blanks before Pos.
  bool OnlyBlanksBefore(std::size_t Pos) const
  {
    for (std::size_t i = LineStart(Pos); i < Pos; ++i)
      if (!IsBlank(D[i])) return false;
    return true;
  }
  // Where the first object nested in O starts, or O's "end" when it has none.
  static std::size_t FirstChildPlace(const TFormObject& O)
  {
    return O.Children.empty() ? O.ChildrenEnd : O.Children.front().Begin;
  }
  // Of Places (-1: not in the file), those in a longest run that rises: they can stay.
  static std::vector<bool> InOrder(const std::vector<int>& Places)
  {
    const std::size_t n = Places.size();
    std::vector<int> length(n, 0), previous(n, -1);
    int best = -1;
    for (std::size_t i = 0; i < n; ++i) {
      if (Places[i] < 0) continue;
      length[i] = 1;
      for (std::size_t h = 0; h < i; ++h)
        if (Places[h] >= 0 && Places[h] < Places[i] && length[h] + 1 > length[i]) {
          length[i] = length[h] + 1;
          previous[i] = static_cast<int>(h);
        }
      if (best < 0 || length[i] > length[best]) best = static_cast<int>(i);
    }
    std::vector<bool> stays(n, false);
    for (int i = best; i >= 0; i = previous[i]) stays[i] = true;
    return stays;
  }

  // ---- The trees --------------------------------------------------------------------

  void Object(const TFormObject& Src, const TFormObject& Before, const TFormObject& After, int Depth)
  {
    if (Before.Kind != After.Kind || Before.Name != After.Name || Before.ClassName != After.ClassName ||
        Before.ChildPos != After.ChildPos)
      Edit(Src.Begin, Src.HeaderEnd,
           FBinary ? BinaryObjectHeader(After) : Apart(Layout(TextObjectHeader(After), ""), Src.HeaderEnd));
    Properties(Src, Before, After);
    Children(Src, Before, After, Depth);
  }

  void Properties(const TFormObject& Src, const TFormObject& Before, const TFormObject& After)
  {
    const String indent = FBinary ? String() : InnerIndent(Src);
    std::size_t anchor = Src.HeaderEnd;
    String anchorIndent = indent;
    // A name the file gives more than once (a value kept as read, then one the property
    // took) pairs up by its place among those of that name; where the file holds more of
    // them than the form writes, the last one is the one that counts when read.
    const auto source = [&](const String& Name, std::size_t K) {
      return CountNamed(Src.Properties, Name) == CountNamed(Before.Properties, Name) ? Named(Src.Properties, Name, K)
                                                                                      : LastNamed(Src.Properties, Name);
    };
    std::vector<String> seen;
    const auto occurrence = [&seen](const String& Name) {
      const String key = LowerCase(Name);
      const std::size_t k = static_cast<std::size_t>(std::count(seen.begin(), seen.end(), key));
      seen.push_back(key);
      return k;
    };
    for (const TFormProperty& a : After.Properties) {
      const std::size_t k = occurrence(a.Name);
      const TFormProperty* b = Named(Before.Properties, a.Name, k);
      const TFormProperty* s = source(a.Name, k);
      if (!(b && b->Value == a.Value)) {
        if (s)
          Edit(s->Begin, s->End, FBinary ? BinaryProperty(a) : Apart(Layout(TextProperty(a), IndentOf(s->Begin)), s->End));
        else if (FBinary)
          Edit(anchor, anchor, BinaryProperty(a));
        else
          InsertLines(anchor, anchorIndent, TextProperty(a));
      }
      if (s) {
        anchor = s->End;
        if (!FBinary) anchorIndent = IndentOf(s->Begin);
      }
    }
    seen.clear();
    for (const TFormProperty& b : Before.Properties) {
      const std::size_t k = occurrence(b.Name);
      if (!Named(After.Properties, b.Name, k))
        if (const TFormProperty* s = source(b.Name, k)) Remove(s->Begin, s->End);
    }
  }

  void Children(const TFormObject& Src, const TFormObject& Before, const TFormObject& After, int Depth)
  {
    const std::vector<String> src = Keys(Src.Children), before = Keys(Before.Children), after = Keys(After.Children);
    // after[i] is before[match[i]] (-1: new); a renamed object keeps its place, so
    // those left over pair up by class, in order.
    std::vector<int> match(after.size(), -1);
    std::vector<bool> taken(before.size(), false);
    for (std::size_t i = 0; i < after.size(); ++i) {
      const int j = Find(before, after[i]);
      if (j >= 0 && !taken[j]) {
        match[i] = j;
        taken[j] = true;
      }
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (match[i] >= 0) continue;
      for (std::size_t j = 0; j < before.size(); ++j)
        if (!taken[j] && SameText(Before.Children[j].ClassName, After.Children[i].ClassName) &&
            Find(after, before[j]) < 0) {
          match[i] = static_cast<int>(j);
          taken[j] = true;
          break;
        }
    }
    const String indent =
        FBinary ? String() : Src.Children.empty() ? InnerIndent(Src) : IndentOf(Src.Children.front().Begin);
    // The objects of the file that stay where they are: the longest run of them that is
    // in the same order now as when the file was read. One out of that order has moved
    // (the order of controls on their parent is the order of their objects): it goes
    // where it is now. The order the form lists them in right after the read may differ
    // from the file's (non-visual components among controls): that is no move.
    std::vector<int> inFile(after.size(), -1), wasAt(after.size(), -1);
    for (std::size_t i = 0; i < after.size(); ++i)
      if (match[i] >= 0) {
        inFile[i] = Find(src, before[match[i]]);
        if (inFile[i] >= 0) wasAt[i] = match[i];
      }
    const std::vector<bool> stays = InOrder(wasAt);
    // Where a new object goes when none before it is in the file: binary, at the start
    // of the nested objects; text, before the first one, or before "end".
    std::optional<std::size_t> anchor;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const TFormObject& a = After.Children[i];
      const int j = match[i];
      const int k = inFile[i];
      if (k >= 0 && stays[i]) {
        if (Before.Children[j] != a) Object(Src.Children[k], Before.Children[j], a, Depth + 1);
        anchor = Src.Children[k].End;
        continue;
      }
      if (j >= 0 && k < 0 && Before.Children[j] == a) continue;
      // A moved object keeps its bytes (its lines, in text) when nothing else of it
      // changed; otherwise it is written anew.
      String moved;
      if (k >= 0) {
        const TFormObject& s = Src.Children[k];
        if (Before.Children[j] == a) {
          if (FBinary)
            moved = D.substr(s.Begin, s.End - s.Begin);
          else if (AloneOnLines(s.Begin, s.End))
            moved = D.substr(LineStart(s.Begin), NextLine(s.End) - LineStart(s.Begin));
        }
        Remove(s.Begin, s.End);
      }
      if (FBinary) {
        const std::size_t at = anchor ? *anchor : Src.PropertiesEnd + 1;
        Edit(at, at, moved.empty() ? BinaryObject(a, Depth + 1) : moved);
      } else if (!moved.empty()) {
        const std::size_t at = anchor ? NextLine(*anchor) : LineStart(FirstChildPlace(Src));
        Edit(at, at, moved);
      } else if (anchor) {
        InsertLines(*anchor, indent, TextObject(a));
      } else {
        const std::size_t at = FirstChildPlace(Src);
        if (OnlyBlanksBefore(at)) {
          Edit(LineStart(at), LineStart(at), indent + Layout(TextObject(a), indent) + FEol);
        } else {
          Edit(at, at, FEol + indent + Layout(TextObject(a), indent) + FEol + IndentOf(Src.Begin));
        }
      }
    }
    for (std::size_t j = 0; j < before.size(); ++j) {
      if (taken[j]) continue;
      const int k = Find(src, before[j]);
      if (k >= 0) Remove(Src.Children[k].Begin, Src.Children[k].End);
    }
  }

  const TFormFile& F;
  const String& D;
  bool FBinary;
  String FEol = "\n";
  std::vector<TEdit> FEdits;
};

} // namespace

std::shared_ptr<const TFormFile> KeepFormFile(const String& Data, const String& SourceName, int CodePage,
                                              TFormObject Written)
{
  auto file = std::make_shared<TFormFile>();
  file->Data = Data;
  file->SourceName = SourceName;
  file->CodePage = CodePage;
  file->Tree = ParseForm(file->Data, SourceName, CodePage, &file->Info);
  file->Written = std::move(Written);
  return file;
}

String WriteFormInto(const TFormFile& File, const TFormObject& Now) { return TLayoutWriter(File).Write(Now); }

String WriteComponentFile(const TComponent& Root, const TFormFile* File)
{
  if (!File) {
    const TKeptFormData* kept = Root.KeptFormData();
    File = kept ? kept->File.get() : nullptr;
  }
  if (!File) return WriteComponentText(Root);
  return WriteFormInto(*File, WriteComponentTree(Root));
}
