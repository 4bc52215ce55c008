/*
 * Lists the names in a modal dialog and gives them back in the order the user left them. The list
 * widget holds the order while the dialog runs: the buttons and Ctrl with an arrow key change it
 * through MoveCurrent, and a drag is the list's own internal move. Names is written after OK
 * alone, so a cancelled dialog leaves it as it came.
 */
#include "taborderdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls_p.h"
#include "forms.h"

namespace {

// Moves the current row of List by Step (-1 up, 1 down), keeping it current.
void MoveCurrent(QListWidget* List, int Step)
{
  const int row = List->currentRow();
  const int to = row + Step;
  // A negative row means no current item, as in an empty list. At either end nothing moves: of 3
  // rows, the last (2) with Step 1 gives 3, which is the count.
  if (row < 0 || to < 0 || to >= List->count()) return;
  QListWidgetItem* item = List->takeItem(row);
  // The index counts the rows left after the take: A B C with row 0 going to 1 becomes B C, then B
  // A C.
  List->insertItem(to, item);
  List->setCurrentRow(to);
}

// The list of the dialog: Ctrl+Up and Ctrl+Down move the current control.
class OrderList : public QListWidget {
public:
  using QListWidget::QListWidget;

protected:
  void keyPressEvent(QKeyEvent* Key) override
  {
    // Arrow keys of the keypad carry KeypadModifier, which would make the comparison below fail.
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (Key->key() == Qt::Key_Up || Key->key() == Qt::Key_Down)) {
      MoveCurrent(this, Key->key() == Qt::Key_Up ? -1 : 1);
      return;
    }
    QListWidget::keyPressEvent(Key);
  }
};

} // namespace

bool ExecuteTabOrderDialog(TForm* Owner, const String& Container, std::vector<String>& Names)
{
  QWidget* parent = Owner ? TControlAccess::Handle(Owner) : nullptr;
  // The dialog may outlive its parent window: the window can go while it runs its own
  // event loop.
  QPointer<QDialog> dlg = new QDialog(parent);
  dlg->setObjectName(QStringLiteral("TabOrderDialog"));
  dlg->setWindowTitle(QStringLiteral("Tab order of %1").arg(QString::fromStdString(Container)));
  auto* column = new QVBoxLayout(dlg);
  auto* label = new QLabel(QStringLiteral("&Controls, in the order Tab reaches them:"), dlg);
  auto* list = new OrderList(dlg);
  list->setObjectName(QStringLiteral("Order"));
  list->setDragDropMode(QAbstractItemView::InternalMove);
  label->setBuddy(list);
  for (const String& name : Names) list->addItem(QString::fromStdString(name));
  if (list->count() > 0) list->setCurrentRow(0);
  auto* row = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("&Up"), dlg);
  up->setObjectName(QStringLiteral("Up"));
  auto* down = new QPushButton(QStringLiteral("&Down"), dlg);
  down->setObjectName(QStringLiteral("Down"));
  QObject::connect(up, &QPushButton::clicked, list, [list] { MoveCurrent(list, -1); });
  QObject::connect(down, &QPushButton::clicked, list, [list] { MoveCurrent(list, 1); });
  row->addWidget(list, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(up);
  side->addWidget(down);
  side->addStretch(1);
  row->addLayout(side);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  column->addWidget(label);
  column->addLayout(row);
  column->addWidget(buttons);
  dlg->resize(320, 300);
  list->setFocus();

  const bool accepted = dlg->exec() == QDialog::Accepted;
  // When the parent went, the dialog and its list went too, so list must not be touched before
  // this test.
  if (!dlg) return false;
  std::vector<String> order;
  // The texts are copied out before the delete below, which frees the list with the dialog.
  for (int i = 0; i < list->count(); ++i) order.push_back(list->item(i)->text().toStdString());
  delete dlg.data();
  if (!accepted) return false;
  Names = std::move(order);
  return true;
}
