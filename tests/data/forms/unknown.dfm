object OrdersForm: TOrdersForm
  Left = 192
  Top = 114
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = 'Orders'
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Pitch = fpVariable
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Grid: TStringGrid
    Left = 8
    Top = 8
    Width = 384
    Height = 200
    ColCount = 3
    DefaultRowHeight = 18
    FixedCols = 0
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
    TabOrder = 0
    OnDblClick = GridDblClick
    ColWidths = (
      64
      120
      180)
    object GridHint: TLabel
      Left = 4
      Top = 4
      Width = 3
      Height = 13
    end
  end
  object ButtonOK: TButton
    Left = 236
    Top = 264
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = ButtonOKClick
  end
  object ListCustomers: TListView
    Left = 8
    Top = 212
    Width = 220
    Height = 80
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        AutoSize = True
        Caption = 'Town'
      end>
    TabOrder = 2
    ViewStyle = vsReport
  end
  object ButtonCancel: TButton
    Left = 317
    Top = 264
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
  object MainMenu1: TMainMenu
    Left = 40
    Top = 200
    object MenuFile: TMenuItem
      Caption = '&File'
      object MenuExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32856
      end
    end
  end
  object TimerIdle: TTimer
    Left = 72
    Top = 200
  end
end
