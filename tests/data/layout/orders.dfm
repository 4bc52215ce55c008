object OrderForm: TOrderForm
  Left = 212
  Top = 148
  Width = 520
  Height = 360
  Caption = 'New order'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  ShowHint = True
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 14
  object LabelCustomer: TLabel
    Left = 16
    Top = 18
    Width = 52
    Height = 14
    Caption = '&Customer:'
  end
  object LabelNotes: TLabel
    Left = 16
    Top = 196
    Width = 32
    Height = 14
    Caption = 'Notes'
  end
  object EditCustomer: TEdit
    Left = 96
    Top = 14
    Width = 217
    Height = 22
    Hint = 'Name or number of the customer'
    TabOrder = 0
    Text = ''
  end
  object PanelLines: TPanel
    Left = 16
    Top = 48
    Width = 297
    Height = 137
    BevelOuter = bvLowered
    Caption = ''
    TabOrder = 1
    object ButtonAdd: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = '&Add'
      TabOrder = 0
      OnClick = ButtonAddClick
    end
    object ButtonRemove: TButton
      Left = 96
      Top = 16
      Width = 81
      Height = 25
      Caption = '&Remove'
      TabOrder = 1
      OnClick = ButtonRemoveClick
    end
    object ButtonClear: TButton
      Left = 200
      Top = 12
      Width = 69
      Height = 29
      Caption = 'C&lear'
      TabOrder = 2
      OnClick = ButtonClearClick
    end
    object CheckExpress: TCheckBox
      Left = 8
      Top = 104
      Width = 137
      Height = 17
      Caption = 'E&xpress delivery'
      TabOrder = 3
    end
  end
  object MemoNotes: TMemo
    Left = 16
    Top = 216
    Width = 297
    Height = 57
    Lines.Strings = (
      'Deliver before noon'
      'Ring twice')
    TabOrder = 2
  end
  object ButtonOK: TButton
    Left = 336
    Top = 14
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 3
    OnClick = ButtonOKClick
  end
  object ButtonCancel: TButton
    Left = 336
    Top = 46
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 4
  end
  object Herald1: THerald
    Left = 0
    Top = 301
    Width = 504
    Height = 20
    Caption = ''
    TabOrder = 5
    Align = alBottom
    LockButtonHeight = 18
    LockButtonWidth = 18
    LockButtonTop = 1
    LockButtonLeft = 2
    LockButtonNumGlyphs = 1
    ColorTime = 1000
    WarningTime = 4000
    OnTimer = Herald1Timer
  end
  object TimerSave: TTimer
    Interval = 30000
    OnTimer = TimerSaveTimer
    Left = 440
    Top = 200
  end
end
