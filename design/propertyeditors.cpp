/*
 * Builds the modal dialogs that edit a list of lines and a bitmap, and the small icons that
 * picture a colour or a bitmap. Both dialogs work on a copy and write the caller's value only
 * after OK, so cancelling leaves it as it was. Since exec runs an event loop in which the dialog
 * can be destroyed, a QPointer holds it and is tested before the dialog is used again.
 */
#include "propertyeditors_p.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "application.h"
#include "bitmap.h"
#include "bitmap_p.h"
#include "dialogs.h"
#include "stringlist.h"

namespace {

// The keys of the lines editor's text besides typing: Ctrl+Return (or Enter) accepts
// the dialog, Ctrl+Tab inserts a tab (Tab itself moves the focus on).
class TLinesKeys : public QObject {
public:
  // The edit is the parent and so deletes the filter with itself; the caller still has to install
  // it.
  TLinesKeys(QPlainTextEdit* Edit, QDialog* Dialog) : QObject(Edit), FEdit(Edit), FDialog(Dialog) {}

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    if (Object != FEdit || (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride))
      return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    // Enter on the keypad carries KeypadModifier; dropping it lets that key match too, while
    // Ctrl+Shift+Return still does not.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool accept = mods == Qt::ControlModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    const bool tab = mods == Qt::ControlModifier && key->key() == Qt::Key_Tab;
    if (!accept && !tab) return false;
    // Qt asks with ShortcutOverride before it sends the key press. Accepting here keeps a shortcut
    // from taking the key, and the action waits for the KeyPress, so it runs once per press.
    if (Event->type() == QEvent::ShortcutOverride) {
      key->accept();
      return true;
    }
    if (accept)
      FDialog->accept();
    else
      FEdit->insertPlainText(QStringLiteral("\t"));
    return true;
  }

private:
  QPlainTextEdit* FEdit;
  QDialog* FDialog;
};

// QImage shares its pixels until one side changes them, so returning it by value is cheap.
QImage ImageOf(const TBitmap& Bitmap) { return Bitmap.Private()->Image; }

// A 16 x 16 glyph in a 192 x 112 box gets min(12, 7) = 7 and becomes 112 x 112. A 384 x 100
// picture gets 0, raised to 1, and takes the other branch, which fits it to the box with its
// proportions kept: 192 x 50.
QPixmap Scaled(const QImage& Image, int Width, int Height)
{
  if (Image.isNull()) return QPixmap();
  // Glyphs are pixel art: whole multiples of their pixels where they fit.
  const int factor = std::max(1, std::min(Width / std::max(1, Image.width()), Height / std::max(1, Image.height())));
  QImage scaled = factor > 1 ? Image.scaled(Image.width() * factor, Image.height() * factor, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation)
                             : Image.scaled(Width, Height, Qt::KeepAspectRatio, Qt::FastTransformation);
  return QPixmap::fromImage(scaled);
}

String SizeText(const TBitmap& Bitmap)
{
  return Bitmap.Empty() ? String("(none)") : IntToStr(Bitmap.Width()) + " x " + IntToStr(Bitmap.Height());
}

} // namespace

QIcon ColorSwatch(TColor Color)
{
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter paint(&pm);
  const TColor rgb = ColorToRGB(Color);
  // Red is the lowest byte of a TColor and blue the third: 0xFF8000 gives red 0, green 0x80, blue
  // 0xFF.
  paint.fillRect(QRect(1, 1, 12, 12), QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  paint.setPen(Qt::black);
  // A one-pixel pen draws one pixel past the rectangle's width and height, so 13 x 13 frames all
  // 14 x 14 pixels, just around the fill.
  paint.drawRect(QRect(0, 0, 13, 13));
  return QIcon(pm);
}

QIcon PicturePreview(const TBitmap& Bitmap, int Size)
{
  if (Bitmap.Empty()) return QIcon();
  return QIcon(Scaled(ImageOf(Bitmap), Size, Size));
}

bool EditStringsDialog(QWidget* Parent, const String& Title, std::vector<String>& Lines)
{
  // The dialog may outlive its parent window: the window can go while it runs its own
  // event loop.
  QPointer<QDialog> dlg = new QDialog(Parent);
  dlg->setObjectName(QStringLiteral("StringsEditor"));
  dlg->setWindowTitle(QString::fromStdString(Title));
  auto* column = new QVBoxLayout(dlg);
  auto* count = new QLabel(dlg);
  auto* edit = new QPlainTextEdit(dlg);
  edit->setObjectName(QStringLiteral("Lines"));
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab leaves the text for the buttons; Ctrl+Tab puts a tab in, Ctrl+Return accepts.
  edit->setTabChangesFocus(true);
  edit->installEventFilter(new TLinesKeys(edit, dlg));
  QStringList text;
  for (const String& line : Lines) text << QString::fromStdString(line);
  // One line becomes one text block. No lines and a single blank line look the same here: both
  // give an empty text.
  edit->setPlainText(text.join(QLatin1Char('\n')));
  auto showCount = [count, edit] {
    // An empty document still has one block, so zero lines needs its own test.
    const int n = edit->document()->isEmpty() ? 0 : edit->document()->blockCount();
    count->setText(n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n));
  };
  QObject::connect(edit, &QPlainTextEdit::textChanged, count, showCount);
  // The text was set before the signal was connected, so the first count is shown by hand.
  showCount();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  auto* keys = new QLabel(QStringLiteral("Ctrl+Return: OK, Escape: Cancel, Tab: to the buttons, Ctrl+Tab: a tab"), dlg);
  keys->setEnabled(false);
  column->addWidget(count);
  column->addWidget(edit);
  column->addWidget(keys);
  column->addWidget(buttons);
  dlg->resize(420, 300);
  edit->setFocus();

  const bool accepted = dlg->exec() == QDialog::Accepted;
  // A dialog destroyed during exec took the edit with it, so there is no text to read, whatever
  // exec returned.
  if (!dlg) return false;
  // Read before the delete below, as the edit is the dialog's child.
  const QByteArray bytes = edit->toPlainText().toUtf8();
  delete dlg.data();
  if (!accepted) return false;
  // The lines as a text file holds them: a line break at the very end adds no line.
  TStringList parsed;
  parsed.SetTextBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  Lines = parsed.Lines();
  return true;
}

// Bitmap is read before the dialog's event loop and written after it, so it must stay alive
// throughout. True says that OK was pressed, not that the picture differs.
bool EditPictureDialog(QWidget* Parent, const String& Title, TBitmap& Bitmap)
{
  TBitmap picture;
  picture.Assign(Bitmap);

  QPointer<QDialog> dlg = new QDialog(Parent);
  dlg->setObjectName(QStringLiteral("PictureEditor"));
  dlg->setWindowTitle(QString::fromStdString(Title));
  auto* column = new QVBoxLayout(dlg);
  auto* preview = new QLabel(dlg);
  preview->setObjectName(QStringLiteral("Preview"));
  preview->setMinimumSize(200, 120);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  auto* size = new QLabel(dlg);
  // Captures by reference, which holds because exec returns before this function's variables go.
  // The 192 x 112 box leaves 4 pixels on each side of the label's minimum size.
  auto show = [&] {
    preview->setPixmap(Scaled(ImageOf(picture), 192, 112));
    // Comes after setPixmap because a QLabel shows one content at a time: the text set last
    // replaces the pixmap.
    if (picture.Empty()) preview->setText(QStringLiteral("(none)"));
    size->setText(QString::fromStdString(SizeText(picture)));
  };
  auto* row = new QHBoxLayout;
  auto* load = new QPushButton(QStringLiteral("Load..."), dlg);
  load->setObjectName(QStringLiteral("Load"));
  auto* clear = new QPushButton(QStringLiteral("Clear"), dlg);
  clear->setObjectName(QStringLiteral("Clear"));
  row->addWidget(load);
  row->addWidget(clear);
  row->addStretch();
  row->addWidget(size);
  QObject::connect(load, &QPushButton::clicked, dlg, [&] {
    TOpenDialog open(nullptr);
    open.SetTitle("Load a bitmap");
    open.SetFilter("Bitmaps (*.bmp)|*.bmp|All files|*");
    if (!open.Execute()) return;
    // Loading goes into a bitmap of its own, so a file that fails to load leaves the picture shown
    // before in place.
    TBitmap loaded;
    try {
      loaded.LoadFromFile(open.GetFileName());
    } catch (const std::exception& e) {
      const String message = ExceptionMessage(e);
      // Every error names the file; the reader's own may not.
      Application->ShowMessageBox(message.find(open.GetFileName()) == String::npos
                                      ? "Cannot load " + open.GetFileName() + ": " + message
                                      : message);
      return;
    }
    picture.Assign(loaded);
    show();
  });
  QObject::connect(clear, &QPushButton::clicked, dlg, [&] {
    picture.Clear();
    show();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  column->addWidget(preview);
  column->addLayout(row);
  column->addWidget(buttons);
  // Fills the labels first, so that the size hint below measures them with their contents.
  show();
  // Wide enough for its title (the window system's frame shows it with some room).
  dlg->setMinimumWidth(
      std::max(dlg->sizeHint().width(), QFontMetrics(dlg->font()).horizontalAdvance(dlg->windowTitle()) + 120));

  const bool accepted = dlg->exec() == QDialog::Accepted;
  // The edited picture is a local of this function, not part of the dialog, so it can still be
  // copied out once the dialog is deleted.
  if (!dlg) return false;
  delete dlg.data();
  if (!accepted) return false;
  Bitmap.Assign(picture);
  return true;
}
