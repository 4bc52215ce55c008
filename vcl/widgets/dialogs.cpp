/*
 * Runs the modal file, colour, font and message dialogs on top of Qt's own dialog classes. Each
 * Execute, like MessageDlg, asks its hook first, then checks that a windowed application exists,
 * and only then builds a Qt dialog on the heap, runs it, reads the result and deletes it. Other
 * code can run inside exec() and destroy the dialog or the component, so a QPointer, and for
 * components a TWeakRef, is tested before results are read or fields written. Without a hook, a
 * component's fields change only after the user has accepted. The hooks are statics shared by the
 * whole program.
 */
#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "application.h"
#include "application_p.h"
#include "graphics_p.h"
#include "typinfo.h"

namespace {

// The static is built on first use, so a hook can be set even while other statics are still being
// initialized. The reference lets the setter replace the very object that Execute reads.
std::function<bool(TOpenDialog&)>& OpenHook()
{
  static std::function<bool(TOpenDialog&)> hook;
  return hook;
}

std::function<bool(TSaveDialog&)>& SaveHook()
{
  static std::function<bool(TSaveDialog&)> hook;
  return hook;
}

std::function<bool(TColorDialog&)>& ColorHook()
{
  static std::function<bool(TColorDialog&)> hook;
  return hook;
}

std::function<bool(TFontDialog&)>& FontHook()
{
  static std::function<bool(TFontDialog&)> hook;
  return hook;
}

TMessageDlgHook& MessageHook()
{
  static TMessageDlgHook hook;
  return hook;
}

// "Message files|*.msg|All files|*.*" as Qt's "Message files (*.msg)", "All files (*.*)".
QStringList NameFilters(const String& Filter)
{
  QStringList out;
  const QStringList parts = QString::fromStdString(Filter).split(QLatin1Char('|'));
  // Steps through description and pattern pairs. The bound i + 1 drops a last description without
  // a partner: "A|*.a|B" splits into three parts and yields only the choice A. An empty Filter
  // splits into one empty part and yields nothing.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    patterns.removeAll(QString());
    // A choice without patterns is left out of the result, so later choices move up: in "A||B|*.b"
    // B is number 1 for FilterIndex.
    if (patterns.isEmpty()) continue;
    const QString name = parts[i].trimmed();
    const QString list = patterns.join(QLatin1Char(' '));
    // Begins with a space; mid(1) below drops it, so that "Bitmaps(*.bmp)" also counts as showing
    // its patterns already.
    const QString shown = QStringLiteral(" (") + list + QLatin1Char(')');
    // A description that shows its patterns already ("Bitmaps (*.bmp)") keeps them once.
    if (name.isEmpty())
      out << list;
    else if (name.endsWith(shown) || name.endsWith(shown.mid(1)))
      out << name;
    else
      out << name + shown;
  }
  return out;
}

// Qt widgets need a QApplication. The cast gives nullptr both when there is no application object
// and when it is a plain QCoreApplication, as in a console program.
bool CanShowDialogs() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

// ---- TOpenDialog ------------------------------------------------------------------

const TClassInfo& TOpenDialog::StaticClassInfo()
{
  using D = TOpenDialog;
  static constexpr TPropInfo props[] = {StrProp<&D::GetDefaultExt, &D::SetDefaultExt>("DefaultExt", ""),
                                        StrProp<&D::GetFileName, &D::SetFileName>("FileName", ""),
                                        StrProp<&D::GetFilter, &D::SetFilter>("Filter", ""),
                                        IntProp<&D::GetFilterIndex, &D::SetFilterIndex>("FilterIndex", 1),
                                        StrProp<&D::GetInitialDir, &D::SetInitialDir>("InitialDir", ""),
                                        StrProp<&D::GetTitle, &D::SetTitle>("Title", "")};
  static const TClassInfo info("TOpenDialog", &TComponent::StaticClassInfo(), FactoryOf<TOpenDialog>(), props);
  return info;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TOpenDialog::SetExecuteHook(std::function<bool(TOpenDialog&)> Hook) { OpenHook() = std::move(Hook); }

bool TOpenDialog::Execute()
{
  // Calls a copy, so a hook may replace or clear itself through SetExecuteHook while it runs.
  if (const auto hook = OpenHook()) return hook(*this);
  return ExecuteFileDialog(false);
}

bool TOpenDialog::ExecuteFileDialog(bool Save)
{
  // Without a windowed application the result is the same as a cancel: false, with nothing
  // changed.
  if (!CanShowDialogs()) return false;

  QString folder;
  const QString initial = QString::fromStdString(FInitialDir);
  const QFileInfo offered(QString::fromStdString(FFileName));
  if (!initial.isEmpty() && QFileInfo(initial).isDir())
    folder = initial;
  else if (!FFileName.empty() && offered.absoluteDir().exists())
    folder = offered.absolutePath();
  else
    folder = QDir::currentPath();

  QString selection;
  if (!FFileName.empty()) {
    // A bare name such as "a.txt" is looked for in folder; an absolute name keeps its own path.
    const QFileInfo file(QDir(folder), QString::fromStdString(FFileName));
    selection = file.absoluteFilePath();
    if (!file.exists()) {
      // Hidden and system files are asked for explicitly, since the exists() test above sees them
      // but a plain listing of files leaves them out.
      const QStringList same = file.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
      for (const QString& entry : same)
        if (entry.compare(file.fileName(), Qt::CaseInsensitive) == 0) {
          // The name as the disk spells it: "README.txt" offers an existing "readme.txt". The
          // first match wins; without a match the name stays as given, as for a new file to save.
          selection = file.absoluteDir().absoluteFilePath(entry);
          break;
        }
    }
  }

  // The dialog may outlive neither its parent window nor this component: both can go
  // while it runs its own event loop.
  const TWeakRef<TOpenDialog> self(this);
  // On the heap, because the parent window deletes its children: a dialog on the stack would be
  // destroyed a second time if that window went during exec(). The QPointer turns null in that
  // case.
  QPointer<QFileDialog> dlg = new QFileDialog(DialogOwner(), QString::fromStdString(FTitle));
  KeepProgramOnClose(dlg);
  dlg->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(FFilter);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    // FilterIndex counts from 1, the list from 0: with three choices 2 selects filters[1], while 0
    // or 4 falls back to the first.
    const int index = FFilterIndex >= 1 && FFilterIndex <= filters.size() ? FFilterIndex - 1 : 0;
    dlg->selectNameFilter(filters[index]);
  }
  if (!FDefaultExt.empty()) dlg->setDefaultSuffix(QString::fromStdString(FDefaultExt));
  dlg->setDirectory(folder);
  // Must follow setDirectory. A save passes the bare name, so the name is offered in the folder
  // just set even when FileName held another path.
  if (!selection.isEmpty()) dlg->selectFile(Save ? QFileInfo(selection).fileName() : selection);

  const bool accepted = dlg->exec() == QDialog::Accepted;
  // The dialog went with its parent window, so there is nothing left to read or delete.
  if (!dlg) return false;
  const QStringList files = dlg->selectedFiles();
  // Read before the dialog is deleted. It is -1 when there were no filters, and FilterIndex then
  // keeps its value.
  const qsizetype chosenFilter = filters.indexOf(dlg->selectedNameFilter());
  delete dlg.data();
  // Tested after the delete, so the dialog is freed even when the component is gone. Members may
  // be touched only below this line.
  if (!accepted || files.isEmpty() || !self.Get()) return false;
  FFileName = QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath()).toStdString();
  if (chosenFilter >= 0) FFilterIndex = static_cast<int>(chosenFilter) + 1;
  return true;
}

// ---- TSaveDialog ------------------------------------------------------------------

const TClassInfo& TSaveDialog::StaticClassInfo()
{
  static const TClassInfo info("TSaveDialog", &TOpenDialog::StaticClassInfo(), FactoryOf<TSaveDialog>());
  return info;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

void TSaveDialog::SetExecuteHook(std::function<bool(TSaveDialog&)> Hook) { SaveHook() = std::move(Hook); }

bool TSaveDialog::Execute()
{
  // Asks the save hook alone: a hook set for open dialogs does not replace a save dialog, even
  // when Execute is called through a TOpenDialog pointer.
  if (const auto hook = SaveHook()) return hook(*this);
  return ExecuteFileDialog(true);
}

// ---- TColorDialog -----------------------------------------------------------------

const TClassInfo& TColorDialog::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {ColorProp<&TColorDialog::GetColor, &TColorDialog::SetColor>("Color", clBlack)};
  static const TClassInfo info("TColorDialog", &TComponent::StaticClassInfo(), FactoryOf<TColorDialog>(), props);
  return info;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TColorDialog::SetExecuteHook(std::function<bool(TColorDialog&)> Hook) { ColorHook() = std::move(Hook); }

bool TColorDialog::Execute()
{
  if (const auto hook = ColorHook()) return hook(*this);
  if (!CanShowDialogs()) return false;

  const TWeakRef<TColorDialog> self(this);
  QPointer<QColorDialog> dlg = new QColorDialog(ToQColor(FColor), DialogOwner());
  KeepProgramOnClose(dlg);
  const bool accepted = dlg->exec() == QDialog::Accepted;
  if (!dlg) return false;
  const QColor chosen = dlg->selectedColor();
  delete dlg.data();
  // self comes last before FColor is written: the component may have been destroyed while the
  // dialog was open.
  if (!accepted || !chosen.isValid() || !self.Get()) return false;
  FColor = FromQColor(chosen);
  return true;
}

// ---- TFontDialog ------------------------------------------------------------------

const TClassInfo& TFontDialog::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {ObjectProp<&TFontDialog::GetFont>("Font")};
  static const TClassInfo info("TFontDialog", &TComponent::StaticClassInfo(), FactoryOf<TFontDialog>(), props);
  return info;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

void TFontDialog::SetFont(const TFont* Value)
{
  // Copies into the existing TFont, so pointers handed out by GetFont stay valid. A null Value
  // changes nothing.
  if (Value) FFont->Assign(*Value);
}

void TFontDialog::SetExecuteHook(std::function<bool(TFontDialog&)> Hook) { FontHook() = std::move(Hook); }

bool TFontDialog::Execute()
{
  if (const auto hook = FontHook()) return hook(*this);
  if (!CanShowDialogs()) return false;

  const TWeakRef<TFontDialog> self(this);
  // The dialog lists the installed families, in points: it opens at the family and
  // the size the font shows with. What the user leaves as it was stays as the font
  // has it (its name, which may be one the system only stands in for; its height).
  const QFont offered = ToQFont(*FFont);
  const QFontInfo shown(offered);
  QFont start(shown.family());
  start.setPointSizeF(shown.pointSizeF());
  start.setBold(offered.bold());
  start.setItalic(offered.italic());
  start.setUnderline(offered.underline());
  start.setStrikeOut(offered.strikeOut());
  QPointer<QFontDialog> dlg = new QFontDialog(start, DialogOwner());
  KeepProgramOnClose(dlg);
  const QFont initial = dlg->currentFont();
  const bool accepted = dlg->exec() == QDialog::Accepted;
  if (!dlg) return false;
  const QFont chosen = dlg->selectedFont();
  delete dlg.data();
  if (!accepted || !self.Get()) return false;
  if (chosen.family() != initial.family()) FFont->SetName(chosen.family().toStdString());
  // The dialog offers sizes in points; the font keeps a character height in pixels.
  if (chosen.pointSizeF() != initial.pointSizeF() || chosen.pixelSize() != initial.pixelSize()) {
    // Qt reports -1 for whichever of the two sizes the font was not set with. A size in points is
    // converted at 96 pixels per inch: 12 points give 12 * 96 / 72 = 16, stored as -16.
    if (chosen.pixelSize() > 0)
      FFont->SetHeight(-chosen.pixelSize());
    else if (chosen.pointSizeF() > 0)
      FFont->SetHeight(-qRound(chosen.pointSizeF() * 96.0 / 72.0));
  }
  TFontStyles style = FFont->GetStyle();
  // Changes a style bit only if the user switched it. Turning bold on sets its bit, turning it off
  // clears it, and a style left alone keeps the bit that FFont had.
  const auto follow = [&](bool Was, bool Now, TFontStyle Bit) {
    if (Was == Now) return;
    if (Now)
      style |= 1u << Bit;
    else
      style &= ~(1u << Bit);
  };
  follow(initial.bold(), chosen.bold(), fsBold);
  follow(initial.italic(), chosen.italic(), fsItalic);
  follow(initial.underline(), chosen.underline(), fsUnderline);
  follow(initial.strikeOut(), chosen.strikeOut(), fsStrikeOut);
  FFont->SetStyle(style);
  return true;
}

// ---- Message dialogs --------------------------------------------------------------

namespace {

bool Offers(const TMsgDlgButtons& Buttons, TMsgDlgBtn B)
{
  return std::find(Buttons.begin(), Buttons.end(), B) != Buttons.end();
}

// Serves as the Escape button, and as the answer when no box can be shown or the box is destroyed.
// Yes and No give mbNo; OK alone gives Default, which is not checked against Buttons.
TMsgDlgBtn ClosingAnswer(const TMsgDlgButtons& Buttons, TMsgDlgBtn Default)
{
  if (Offers(Buttons, mbCancel)) return mbCancel;
  if (Offers(Buttons, mbNo)) return mbNo;
  return Default;
}

QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn B)
{
  switch (B) {
  case mbYes: return QMessageBox::Yes;
  case mbNo: return QMessageBox::No;
  case mbOK: return QMessageBox::Ok;
  case mbCancel: return QMessageBox::Cancel;
  case mbSave: return QMessageBox::Save;
  case mbDiscard: return QMessageBox::Discard;
  }
  return QMessageBox::NoButton;
}

// The captions that have a key of their own (Alt+S saves, Alt+D discards); OK and
// Cancel have Enter and Escape.
const char* MnemonicText(TMsgDlgBtn B)
{
  // nullptr tells MessageDlg to leave the caption that Qt gave the button.
  switch (B) {
  case mbYes: return "&Yes";
  case mbNo: return "&No";
  case mbSave: return "&Save";
  case mbDiscard: return "&Discard";
  default: return nullptr;
  }
}

QMessageBox::Icon IconOf(TMsgDlgType T)
{
  switch (T) {
  case mtWarning: return QMessageBox::Warning;
  case mtError: return QMessageBox::Critical;
  case mtInformation: return QMessageBox::Information;
  case mtConfirmation: return QMessageBox::Question;
  case mtCustom: break;
  }
  return QMessageBox::NoIcon;
}

// A button of the box. A type of this file only, so that the list of them is no
// template instance the library exports.
struct TBoxButton {
  // Owned by the message box, so the pointer is good only while the box exists.
  QAbstractButton* Button;
  TMsgDlgBtn Answer;
};

} // namespace

const TEnumNames MsgDlgTypeNames{{{mtWarning, "mtWarning"},
                                  {mtError, "mtError"},
                                  {mtInformation, "mtInformation"},
                                  {mtConfirmation, "mtConfirmation"},
                                  {mtCustom, "mtCustom"}}};

String MsgDlgTypeName(TMsgDlgType Type)
{
  // The one table of the names: translators find them all under one context.
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("TMsgDlgType", "Warning"), QT_TRANSLATE_NOOP("TMsgDlgType", "Error"),
      QT_TRANSLATE_NOOP("TMsgDlgType", "Information"), QT_TRANSLATE_NOOP("TMsgDlgType", "Confirmation")};
  // Keeps the index within the table, 0 for mtWarning to 3 for mtConfirmation. The names must
  // stand in the order of the enum, and a type added before mtCustom needs an entry of its own.
  if (Type < mtWarning || Type >= mtCustom) return String();
  return QCoreApplication::translate("TMsgDlgType", names[Type]).toStdString();
}

void SetMessageDlgHook(TMessageDlgHook Hook) { MessageHook() = std::move(Hook); }

TMsgDlgBtn MessageDlg(const String& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, TMsgDlgBtn Default)
{
  if (const auto hook = MessageHook()) return hook(Msg, DlgType, Buttons);
  const TMsgDlgBtn closing = ClosingAnswer(Buttons, Default);
  if (!CanShowDialogs()) return closing;

  QPointer<QMessageBox> box = new QMessageBox(IconOf(DlgType), QString::fromStdString(Application->GetTitle()),
                                              QString::fromStdString(Msg), QMessageBox::NoButton, DialogOwner());
  KeepProgramOnClose(box);
  std::vector<TBoxButton> made;
  for (TMsgDlgBtn b : Buttons) {
    QAbstractButton* button = box->addButton(StandardButtonOf(b));
    if (const char* text = MnemonicText(b)) button->setText(QString::fromLatin1(text));
    made.push_back(TBoxButton{button, b});
    // The cast holds because QMessageBox makes a QPushButton for a standard button.
    if (b == Default) box->setDefaultButton(static_cast<QPushButton*>(button));
    // Set explicitly so that Escape and the window's close button give the same answer as closing,
    // instead of a button Qt picks by its own rules.
    if (b == closing) box->setEscapeButton(button);
  }
  box->exec();
  if (!box) return closing;
  QAbstractButton* clicked = box->clickedButton();
  // Stays as it is when no button of the list was clicked. The lookup compares pointers, so it has
  // to be done before the box deletes its buttons.
  TMsgDlgBtn answer = closing;
  for (const TBoxButton& b : made)
    if (b.Button == clicked) answer = b.Answer;
  delete box.data();
  return answer;
}
