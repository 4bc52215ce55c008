/*
 * Shows a list of strings in a plain text editor and keeps the two alike. A change of the list
 * goes through its OnChange to LinesToHandle, and typing goes through textChanged to
 * LinesFromHandle, which then calls the memo's OnChange. Both set FSyncing while they write, so
 * that the answering notification is ignored.
 */
#include "memo.h"

#include <QPlainTextEdit>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TClassInfo& TMemo::StaticClassInfo()
{
  using D = TMemoDefaults;
  static constexpr TPropInfo props[] = {publish::Hint(),
                                        publish::Align(),
                                        publish::Color(D::Color),
                                        publish::Enabled(),
                                        publish::Font(),
                                        ObjectProp<&TMemo::GetLines>("Lines"),
                                        publish::ParentColor(false),
                                        publish::ParentFont(),
                                        publish::ParentShowHint(),
                                        publish::ShowHint(),
                                        BoolProp<&TMemo::GetReadOnly, &TMemo::SetReadOnly>("ReadOnly", D::ReadOnly),
                                        publish::TabOrder(),
                                        publish::TabStop(D::TabStop),
                                        publish::Visible(),
                                        BoolProp<&TMemo::GetWordWrap, &TMemo::SetWordWrap>("WordWrap", D::WordWrap)};
  static const TClassInfo info("TMemo", &TWinControl::StaticClassInfo(), FactoryOf<TMemo>(), props);
  return info;
}

namespace {
// The unchecked cast rests on the constructor making the handle a QPlainTextEdit. Call it only
// while there is a handle.
QPlainTextEdit* Editor(const TMemo* Memo) { return static_cast<QPlainTextEdit*>(TControlAccess::Handle(Memo)); }
} // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), FLines(std::make_unique<TStringList>())
{
  auto* h = new TControlHandle<QPlainTextEdit>(this, TControlAccess::BirthParent(this));
  h->resize(TMemoDefaults::Width, TMemoDefaults::Height);
  h->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Tab moves to the next control, as in every other control of a form.
  h->setTabChangesFocus(true);
  QObject::connect(h, &QPlainTextEdit::textChanged, [this] {
    if (!FSyncing) LinesFromHandle(Editor(this)->toPlainText().toStdString());
  });
  TControlAccess::SetHandle(this, h);
  // Attached only after SetHandle, because LinesToHandle uses the handle without a check.
  FLines->OnChange = [this](TObject*) { LinesToHandle(); };
  SetColor(TMemoDefaults::Color);
  SetAcceptsClickFocus(true);
  SetTabStop(TMemoDefaults::TabStop);
  FontChanged();
}

TMemo::~TMemo()
{
  Destroying();
  // The list goes before the handle does: neither may report to the other any more.
  FLines->OnChange = nullptr;
  if (QWidget* h = TControlAccess::Handle(this)) h->blockSignals(true);
}

// Copies into the existing list, which keeps OnChange attached; nullptr empties it.
void TMemo::SetLines(const TStrings* Value)
{
  if (Value)
    FLines->Assign(*Value);
  else
    FLines->Clear();
}

void TMemo::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  Editor(this)->setReadOnly(Value);
}

// Wrapping is display only: toPlainText has no breaks at wrapped places, so Lines stays the same.
void TMemo::SetWordWrap(bool Value)
{
  FWordWrap = Value;
  Editor(this)->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// The lines "a" and "b" become "a\nb". The textChanged that setPlainText emits is ignored under
// FSyncing, so a change made by code does not call the memo's OnChange.
void TMemo::LinesToHandle()
{
  if (FSyncing) return;
  FSyncing = true;
  QStringList lines;
  for (const String& s : FLines->Lines()) lines << QString::fromStdString(s);
  Editor(this)->setPlainText(lines.join(QLatin1Char('\n')));
  FSyncing = false;
}

void TMemo::LinesFromHandle(const String& Text)
{
  // Otherwise a notification from the list would set the whole text again and lose the cursor
  // while the user types.
  FSyncing = true;
  std::vector<String> lines;
  // An empty memo has no lines; otherwise every line break starts one more.
  if (!Text.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = Text.find('\n', start);
      // "a\n" gives "a" and "": the search from 2 finds nothing, and the empty rest is still a
      // line.
      lines.push_back(Text.substr(start, end == String::npos ? String::npos : end - start));
      if (end == String::npos) break;
      start = end + 1;
    }
  }
  FLines->Assign(std::move(lines));
  FSyncing = false;
  // Called after FSyncing is off, so that lines changed by the handler reach the editor.
  const TNotifyEvent handler = OnChange;
  if (handler) CallHandler([&] { handler(this); });
}

void TMemo::ColorChanged()
{
  TWinControl::ColorChanged();
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  // Base is the background behind the text.
  SetRoleColor(h, QPalette::Base, ToQColor(GetColor()));
}

void TMemo::FontChanged()
{
  TWinControl::FontChanged();
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  SetRoleColor(h, QPalette::Text, ToQColor(GetFont()->GetColor()));
}
