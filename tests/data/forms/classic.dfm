object MainForm: TMainForm
  Left = 192
  Top = 114
  Caption = 'Stock Levels'
  ClientHeight = 346
  ClientWidth = 472
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poMainFormCenter
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  DesignSize = (
    472
    346)
  PixelsPerInch = 96
  TextHeight = 13
  object LabelTitle: TLabel
    Left = 8
    Top = 8
    Width = 63
    Height = 13
    Caption = #1057#1082#1083#1072#1076
    Color = clInfoBk
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clHotLight
    Font.Height = -13
    Font.Name = 'MS UI Gothic'
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
  end
  object EditFilter: TEdit
    Left = 8
    Top = 27
    Width = 456
    Height = 21
    Color = clCream
    Hint = 
      'Type part of a product name; the list below shows the products w' +
      'hose names contain it'
    TabOrder = 0
    Text = ''
    ExplicitWidth = 400
  end
  object PanelButtons: TPanel
    Left = 0
    Top = 305
    Width = 472
    Height = 41
    Align = alBottom
    BevelOuter = bvNone
    Caption = ''
    Color = clGradientInactiveCaption
    TabOrder = 1
    DesignSize = (
      472
      41)
    object ButtonRefresh: TButton
      Left = 309
      Top = 8
      Width = 75
      Height = 25
      Caption = '&Refresh'
      TabOrder = 0
      OnClick = ButtonRefreshClick
      ExplicitLeft = 253
    end
    object ButtonClose: TButton
      Left = 389
      Top = 8
      Width = 75
      Height = 25
      Caption = 'Close'
      TabOrder = 1
    end
  end
  object CheckLowOnly: TCheckBox
    Left = 8
    Top = 56
    Width = 161
    Height = 17
    Caption = 'Only products running low'
    Checked = True
    TabOrder = 2
  end
  object MemoNotes: TMemo
    Left = 8
    Top = 80
    Width = 456
    Height = 217
    Color = clMoneyGreen
    Lines.Strings = (
      'Counted on Monday.'
      'The shelf in aisle 4 is being rebuilt; its stock is in the back ' +
      'room until Friday.')
    TabOrder = 3
    WordWrap = False
  end
  object SpeedAdd: TSpeedButton
    Left = 440
    Top = 52
    Width = 23
    Height = 22
    Caption = ''
    Glyph.Data = {
      7E000000424D7E00000000000000760000002800000004000000020000000100
      0400000000000800000000000000000000001000000000000000000000000000
      80000080000000808000800000008000800080800000C0C0C000808080000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF009FC00000FA0C
      0000}
  end
  object TimerRefresh: TTimer
    Interval = 30000
    Left = 216
    Top = 152
  end
  object DialogExport: TOpenDialog
    DefaultExt = 'csv'
    Filter = 'Comma-separated values|*.csv|All files|*.*'
    Left = 248
    Top = 152
  end
  object DialogColor: TColorDialog
    Color = clSkyBlue
    Left = 280
    Top = 152
  end
end
