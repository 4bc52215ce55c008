#include "paletteview.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "bitmap.h"
#include "bitmap_p.h"
#include "controls_p.h"

namespace {

constexpr int kIconSize = 32;

// A class without a bitmap of its own shows its name's first letter after the T.
QIcon DefaultIcon(const TClassInfo& Class)
{
  QPixmap pm(kIconSize, kIconSize);
  pm.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter paint(&pm);
  paint.setPen(QColor(0x80, 0x80, 0x80));
  paint.drawRect(4, 4, kIconSize - 9, kIconSize - 9);
  const String& name = Class.Name();
  const char letter = name.size() > 1 && name[0] == 'T' ? name[1] : (name.empty() ? '?' : name[0]);
  paint.setPen(Qt::black);
  paint.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QString(QChar(letter)));
  return QIcon(pm);
}

// An icon of pixel art that stays crisp on dense screens: the image at the common
// device pixel ratios (1 to 3), scaled nearest-neighbour, so whole ratios double or
// triple each pixel and Qt never has to smooth one of them.
QIcon PixelArtIcon(const QImage& Image)
{
  QIcon icon;
  for (qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    QImage scaled = Image.scaled(qRound(Image.width() * scale), qRound(Image.height() * scale), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
    scaled.setDevicePixelRatio(scale);
    icon.addPixmap(QPixmap::fromImage(scaled));
  }
  return icon;
}

QIcon PointerIcon()
{
  QPixmap pm(kIconSize, kIconSize);
  pm.fill(Qt::transparent);
  QPainter paint(&pm);
  paint.setRenderHint(QPainter::Antialiasing);
  paint.setBrush(Qt::black);
  const QPointF arrow[] = {{10, 6}, {10, 25}, {15, 20}, {19, 28}, {22, 27}, {18, 19}, {25, 19}};
  paint.drawPolygon(arrow, 7);
  return QIcon(pm);
}

// A class's button. A type of this file only: a list of pairs with a Qt type in them
// would be a template instance the library exports.
struct TEntryButton {
  const TClassInfo* Class;
  QToolButton* Button;
};

} // namespace

class TPaletteViewPrivate {
public:
  QTabBar* Tabs = nullptr;
  QWidget* Row = nullptr;
  QHBoxLayout* RowLayout = nullptr;
  QButtonGroup* Group = nullptr;
  QToolButton* Pointer = nullptr;
  std::vector<TEntryButton> Buttons;
  bool Updating = false;
};

const TClassInfo& TPaletteView::StaticClassInfo()
{
  static const TClassInfo info("TPaletteView", &TWinControl::StaticClassInfo());
  return info;
}

TPaletteView::TPaletteView(TComponent* AOwner) : TWinControl(AOwner), p(std::make_unique<TPaletteViewPrivate>())
{
  CreatePlainHandle();
  QWidget* h = TControlAccess::Handle(this);
  auto* column = new QVBoxLayout(h);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(0);
  p->Tabs = new QTabBar(h);
  p->Tabs->setDrawBase(true);
  p->Tabs->setExpanding(false);
  column->addWidget(p->Tabs);
  p->Row = new QWidget(h);
  p->RowLayout = new QHBoxLayout(p->Row);
  p->RowLayout->setContentsMargins(2, 2, 2, 2);
  p->RowLayout->setSpacing(1);
  column->addWidget(p->Row);
  column->addStretch();
  p->Group = new QButtonGroup(h);
  p->Group->setExclusive(true);
  QObject::connect(p->Tabs, &QTabBar::currentChanged, [this](int index) {
    if (p->Updating || index < 0) return;
    FActivePage = p->Tabs->tabText(index).toStdString();
    Rebuild();
  });
  SetBounds(0, 0, 400, 72);
  FSubscription = TComponentPalette::Instance().Subscribe([this] { Rebuild(); });
  Rebuild();
}

TPaletteView::~TPaletteView()
{
  Destroying();
  TComponentPalette::Instance().Unsubscribe(FSubscription);
}

void TPaletteView::SetActivePage(const String& Value)
{
  const auto pages = TComponentPalette::Instance().Pages();
  if (std::find(pages.begin(), pages.end(), Value) == pages.end()) return;
  FActivePage = Value;
  Rebuild();
}

void TPaletteView::SetSelected(const TClassInfo* Value)
{
  const TPaletteEntry* entry = Value ? TComponentPalette::Instance().Find(Value->Name()) : nullptr;
  if (entry && entry->Class != Value) entry = nullptr;
  FSelected = entry ? entry->Class : nullptr;
  if (entry) FActivePage = entry->Page;
  Rebuild();
}

std::vector<const TClassInfo*> TPaletteView::ShownClasses() const
{
  std::vector<const TClassInfo*> out;
  for (const auto& b : p->Buttons) out.push_back(b.Class);
  return out;
}

void TPaletteView::Rebuild()
{
  TComponentPalette& palette = TComponentPalette::Instance();
  const std::vector<String> pages = palette.Pages();
  if (std::find(pages.begin(), pages.end(), FActivePage) == pages.end())
    FActivePage = pages.empty() ? String() : pages.front();
  const TPaletteEntry* chosen = FSelected ? palette.Find(FSelected->Name()) : nullptr;
  if (!chosen || chosen->Class != FSelected) FSelected = nullptr;

  p->Updating = true;
  while (p->Tabs->count() > 0) p->Tabs->removeTab(p->Tabs->count() - 1);
  for (const String& page : pages) {
    const int i = p->Tabs->addTab(QString::fromStdString(page));
    if (page == FActivePage) p->Tabs->setCurrentIndex(i);
  }

  // Buttons are remade: their classes may have gone with a package. One of them may
  // be the sender of the signal that got here, so they go once it has returned.
  auto discard = [this](QToolButton* b) {
    if (!b) return;
    p->Group->removeButton(b);
    b->hide();
    b->deleteLater();
  };
  for (auto& b : p->Buttons) discard(b.Button);
  p->Buttons.clear();
  discard(p->Pointer);
  p->Pointer = nullptr;
  while (QLayoutItem* item = p->RowLayout->takeAt(0)) delete item;

  auto makeButton = [&](const QIcon& Icon, const QString& Tip) {
    auto* b = new QToolButton(p->Row);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(Icon);
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setToolTip(Tip);
    b->setAccessibleName(Tip);
    p->Group->addButton(b);
    p->RowLayout->addWidget(b);
    return b;
  };
  p->Pointer = makeButton(PointerIcon(), QStringLiteral("Pointer"));
  p->Pointer->setChecked(FSelected == nullptr);
  QObject::connect(p->Pointer, &QToolButton::clicked, [this] {
    FSelected = nullptr;
    const TNotifyEvent handler = OnSelect;
    if (handler) CallHandler([&] { handler(this); });
  });
  for (const TPaletteEntry& e : palette.Entries(FActivePage)) {
    const QIcon icon = e.Glyph && !e.Glyph->Empty() ? PixelArtIcon(e.Glyph->Private()->Image) : DefaultIcon(*e.Class);
    QToolButton* b = makeButton(icon, QString::fromStdString(e.Class->Name()));
    b->setChecked(FSelected == e.Class);
    const TClassInfo* cls = e.Class;
    QObject::connect(b, &QToolButton::clicked, [this, cls] {
      FSelected = cls;
      const TNotifyEvent handler = OnSelect;
      if (handler) CallHandler([&] { handler(this); });
    });
    p->Buttons.push_back(TEntryButton{e.Class, b});
  }
  p->RowLayout->addStretch();
  p->Updating = false;
  // A tab bar not yet shown keeps the size it had for its layout: tell it.
  p->Tabs->updateGeometry();
}
