// A window with one strip and buttons that show warnings on it. The strip keeps a
// message up while the pointer rests on it, draws one too long for it cut with "…"
// (the whole text is its tooltip), and keeps the last ten: a double click on the
// strip, or Ctrl+Shift+H, lists them. Its two levels are of a kind (information and
// warning: an icon and a name, not colour alone), and a message shows with a
// "Details" button and a close button. Push buttons, so that the keyboard and screen
// readers reach them too (Tab moves between them, Space presses one).
#include "application.h"
#include "button.h"
#include "dialogs.h"
#include "forms.h"
#include "herald.h"
#include "label.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->SetTitle("Herald example");
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Herald example");
  form->SetClientWidth(420);
  form->SetClientHeight(140);
  form->SetPosition(poScreenCenter);

  auto* herald = new THerald(form);
  herald->SetParent(form);
  herald->SetHeight(20);
  herald->SetWarningBGColor0(clYellow);
  herald->SetWarningBGColor1(clRed);
  herald->SetWarningFGColor1(clWhite);
  herald->SetWarningType0(mtInformation);
  herald->SetWarningType1(mtWarning);
  herald->SetPauseOnHover(true);
  herald->SetHistorySize(10);
  herald->SetShowClose(true);
  // The whole of the message shown, in a box of its own: the strip may show it cut.
  herald->SetActionCaption("Details");
  herald->SetOnAction([herald](TObject*) {
    const THeraldHistoryItem shown = herald->HistoryItem(0);
    MessageDlg(shown.Text + "\n\nShown at " + TimeToStr(shown.Time) + ".", shown.Type, {mbOK}, mbOK);
  });

  auto* show = new TButton(form);
  show->SetParent(form);
  show->SetBounds(20, 20, 150, 28);
  show->SetCaption("Show");
  int count = 0;
  show->OnClick = [&](TObject*) { herald->Warning("Warning number " + IntToStr(++count), 0, false); };

  auto* showLong = new TButton(form);
  showLong->SetParent(form);
  showLong->SetBounds(190, 20, 150, 28);
  showLong->SetCaption("Show a long one");
  showLong->OnClick = [&](TObject*) {
    herald->Warning("Warning number " + IntToStr(++count) +
                        ": the backup of the project folder has stopped because the disk it writes to is full",
                    1, false);
  };

  auto* help = new TLabel(form);
  help->SetParent(form);
  help->SetLeft(20);
  help->SetTop(64);
  help->SetCaption("Rest the pointer on the strip to keep a message up.\n"
                   "Double-click the strip or press Ctrl+Shift+H for the recent ones.");

  Application->Run();
  return 0;
}
