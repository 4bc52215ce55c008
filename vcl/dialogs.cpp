/*
 * Runs the open-file and colour dialogs on top of Qt's widgets and publishes their settings as
 * properties. Each Execute first hands over to a hook if one is set, then returns false when no
 * widget application is running, and otherwise builds a Qt dialog from the component's fields,
 * runs it modally and reads the result. A field is written only after the user accepted and the
 * component is known to be still alive.
 */
#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "graphics_p.h"
#include "typinfo.h"

namespace {

// One hook serves every TOpenDialog in the process. It is a function-local static, constructed on
// first use, and SetExecuteHook assigns through the returned reference.
std::function<bool(TOpenDialog&)>& OpenHook()
{
  static std::function<bool(TOpenDialog&)> hook;
  return hook;
}

std::function<bool(TColorDialog&)>& ColorHook()
{
  static std::function<bool(TColorDialog&)> hook;
  return hook;
}

// "Message files|*.msg|All files|*.*" as Qt's "Message files (*.msg)", "All files (*.*)".
QStringList NameFilters(const String& Filter)
{
  QStringList out;
  const QStringList parts = QString::fromStdString(Filter).split(QLatin1Char('|'));
  // Steps over the pairs; the bound leaves out a last description that has no partner.
  // "Text|*.txt;*.log|All" gives the single entry "Text (*.txt *.log)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    patterns.removeAll(QString());
    // A skipped pair takes no position, so FilterIndex counts only the entries kept.
    if (patterns.isEmpty()) continue;
    const QString name = parts[i].trimmed();
    const QString list = patterns.join(QLatin1Char(' '));
    out << (name.isEmpty() ? list : name + QStringLiteral(" (") + list + QLatin1Char(')'));
  }
  return out;
}

// Qt's widget dialogs need a QApplication. The cast gives null without an application object and
// also for a plain QCoreApplication or QGuiApplication.
bool CanShowDialogs() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

// ---- TOpenDialog ------------------------------------------------------------------

const TClassInfo& TOpenDialog::StaticClassInfo()
{
  using D = TOpenDialog;
  // The last argument of each entry repeats the value its field starts with in the class.
  static const TClassInfo info("TOpenDialog", &TComponent::StaticClassInfo(), FactoryOf<TOpenDialog>(),
                               {StrProp<D>("DefaultExt", &D::GetDefaultExt, &D::SetDefaultExt, String()),
                                StrProp<D>("FileName", &D::GetFileName, &D::SetFileName, String()),
                                StrProp<D>("Filter", &D::GetFilter, &D::SetFilter, String()),
                                IntProp<D, int>("FilterIndex", &D::GetFilterIndex, &D::SetFilterIndex, 1),
                                StrProp<D>("InitialDir", &D::GetInitialDir, &D::SetInitialDir, String()),
                                StrProp<D>("Title", &D::GetTitle, &D::SetTitle, String())});
  return info;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TOpenDialog::SetExecuteHook(std::function<bool(TOpenDialog&)> Hook) { OpenHook() = std::move(Hook); }

bool TOpenDialog::Execute()
{
  // Calls a copy, so a hook that replaces or clears the hook does not destroy the function that is
  // running.
  if (const auto hook = OpenHook()) return hook(*this);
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
    // A relative name is resolved against folder; an absolute FileName keeps its own path.
    const QFileInfo file(QDir(folder), QString::fromStdString(FFileName));
    selection = file.absoluteFilePath();
    // The folder is searched only when the exact name is missing, so an exact match wins over one
    // that differs in case. Without a match the name is offered as given.
    if (!file.exists()) {
      const QStringList same = file.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
      for (const QString& entry : same)
        if (entry.compare(file.fileName(), Qt::CaseInsensitive) == 0) {
          selection = file.absoluteDir().absoluteFilePath(entry);
          break;
        }
    }
  }

  // The dialog may outlive neither its parent window nor this component: both can go
  // while it runs its own event loop.
  const TWeakRef<TOpenDialog> self(this);
  QPointer<QFileDialog> dlg = new QFileDialog(QApplication::activeWindow(), QString::fromStdString(FTitle));
  dlg->setAcceptMode(QFileDialog::AcceptOpen);
  dlg->setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(FFilter);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    // Turns the 1-based index into a list position; anything out of range selects the first entry.
    // With two filters, 2 gives 1, while 0 and 3 give 0.
    const int index = FFilterIndex >= 1 && FFilterIndex <= filters.size() ? FFilterIndex - 1 : 0;
    dlg->selectNameFilter(filters[index]);
  }
  if (!FDefaultExt.empty()) dlg->setDefaultSuffix(QString::fromStdString(FDefaultExt));
  dlg->setDirectory(folder);
  if (!selection.isEmpty()) dlg->selectFile(selection);

  const bool accepted = dlg->exec() == QDialog::Accepted;
  // The QPointer is null if the dialog was destroyed during exec, and then there is no result to
  // read.
  if (!dlg) return false;
  const QStringList files = dlg->selectedFiles();
  // Taken before the dialog is deleted. Without filters this is -1, and FilterIndex keeps its
  // value.
  const qsizetype chosenFilter = filters.indexOf(dlg->selectedNameFilter());
  delete dlg.data();
  if (!accepted || files.isEmpty() || !self.Get()) return false;
  FFileName = QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath()).toStdString();
  if (chosenFilter >= 0) FFilterIndex = static_cast<int>(chosenFilter) + 1;
  return true;
}

// ---- TColorDialog -----------------------------------------------------------------

const TClassInfo& TColorDialog::StaticClassInfo()
{
  static const TClassInfo info(
      "TColorDialog", &TComponent::StaticClassInfo(), FactoryOf<TColorDialog>(),
      {ColorProp<TColorDialog>("Color", &TColorDialog::GetColor, &TColorDialog::SetColor, clBlack)});
  return info;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TColorDialog::SetExecuteHook(std::function<bool(TColorDialog&)> Hook) { ColorHook() = std::move(Hook); }

bool TColorDialog::Execute()
{
  // Copied before the call for the same reason as in TOpenDialog::Execute.
  if (const auto hook = ColorHook()) return hook(*this);
  if (!CanShowDialogs()) return false;

  const TWeakRef<TColorDialog> self(this);
  QPointer<QColorDialog> dlg = new QColorDialog(ToQColor(FColor), QApplication::activeWindow());
  const bool accepted = dlg->exec() == QDialog::Accepted;
  if (!dlg) return false;
  const QColor chosen = dlg->selectedColor();
  delete dlg.data();
  // The weak reference is tested before FColor is written, because FColor lives in this component.
  if (!accepted || !chosen.isValid() || !self.Get()) return false;
  FColor = FromQColor(chosen);
  return true;
}
