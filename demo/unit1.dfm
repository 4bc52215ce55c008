object Form1: TForm1
  Left = 139
  Top = 316
  Width = 557
  Height = 404
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clBlack
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  ShowHint = True
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 16
  object Label1: TLabel
    Left = 13
    Top = 101
    Width = 85
    Height = 16
    Caption = 'Message Time'
    Color = clBtnFace
    ParentColor = False
  end
  object Label2: TLabel
    Left = 13
    Top = 128
    Width = 62
    Height = 16
    Caption = 'Color Time'
  end
  object Label3: TLabel
    Left = 13
    Top = 155
    Width = 67
    Height = 16
    Caption = 'Unlock Key'
  end
  object LabelFileName: TLabel
    Left = 248
    Top = 128
    Width = 4
    Height = 16
    Caption = ''
  end
  object LabelMessagefile: TLabel
    Left = 248
    Top = 100
    Width = 77
    Height = 16
    Caption = 'Message file:'
  end
  object Button1: TButton
    Left = 464
    Top = 1
    Width = 55
    Height = 27
    Hint = 'show the message on the panel'
    Caption = 'Show'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 464
    Top = 32
    Width = 55
    Height = 26
    Hint = 'show the message on the panel'
    Caption = 'Show'
    TabOrder = 2
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 464
    Top = 62
    Width = 55
    Height = 26
    Hint = 'show the message on the panel'
    Caption = 'Show'
    TabOrder = 3
    OnClick = Button3Click
  end
  object Edit1: TEdit
    Left = 6
    Top = 3
    Width = 238
    Height = 24
    Hint = 
      'Message to be shown either in plain text or the linenumber of yo' +
      'ur chosen messagefile '
    TabOrder = 4
    Text = 'Serious Error'
  end
  object Edit2: TEdit
    Left = 6
    Top = 34
    Width = 238
    Height = 24
    Hint = 
      'Message to be shown either in plain text or the linenumber of yo' +
      'ur chosen messagefile '
    TabOrder = 5
    Text = 'Warning'
  end
  object Edit3: TEdit
    Left = 6
    Top = 64
    Width = 238
    Height = 24
    Hint = 
      'Message to be shown either in plain text or the linenumber of yo' +
      'ur chosen messagefile '
    TabOrder = 6
    Text = 'Message'
  end
  object CheckBox1: TCheckBox
    Left = 310
    Top = 7
    Width = 51
    Height = 14
    Hint = 'Set Beeping on or of while showing the message'
    Caption = 'Beep'
    TabOrder = 7
  end
  object Edit4: TEdit
    Left = 168
    Top = 100
    Width = 71
    Height = 24
    Hint = 'Time in milliseconds the message is displayed '
    TabOrder = 8
    Text = 'Edit4'
  end
  object Edit5: TEdit
    Left = 168
    Top = 127
    Width = 71
    Height = 24
    Hint = 'Time in milliseconds the panel is colored'
    TabOrder = 9
    Text = 'Edit5'
  end
  object CheckBox2: TCheckBox
    Left = 248
    Top = 6
    Width = 49
    Height = 17
    Hint = 
      'When checked the user must unlock the aplication with the unlock' +
      ' key'
    Caption = 'Lock'
    TabOrder = 10
  end
  object CheckBox3: TCheckBox
    Left = 248
    Top = 37
    Width = 49
    Height = 17
    Hint = 
      'When checked the user must unlock the aplication with the unlock' +
      ' key'
    Caption = 'Lock'
    TabOrder = 11
  end
  object CheckBox4: TCheckBox
    Left = 248
    Top = 67
    Width = 49
    Height = 17
    Hint = 
      'When checked the user must unlock the aplication with the unlock' +
      ' key'
    Caption = 'Lock'
    TabOrder = 12
  end
  object Edit6: TEdit
    Left = 168
    Top = 155
    Width = 71
    Height = 24
    Hint = 'Decimal value of the Unlock key (default 27 = Esc)'
    TabOrder = 13
    Text = ''
  end
  object Button4: TButton
    Left = 368
    Top = 96
    Width = 153
    Height = 25
    Hint = 'Load a file with your messages'
    Caption = 'Load from File'
    TabOrder = 0
    OnClick = Button4Click
  end
  object CheckBox5: TCheckBox
    Left = 310
    Top = 37
    Width = 49
    Height = 17
    Caption = 'Beep'
    TabOrder = 14
  end
  object CheckBox6: TCheckBox
    Left = 310
    Top = 67
    Width = 49
    Height = 17
    Caption = 'Beep'
    TabOrder = 15
  end
  object Button5: TButton
    Left = 368
    Top = 2
    Width = 81
    Height = 25
    Hint = 'Set the background color in the panel at showtime  '
    Caption = 'Set Color'
    TabOrder = 16
    OnClick = Button5Click
  end
  object Button6: TButton
    Left = 368
    Top = 33
    Width = 81
    Height = 25
    Hint = 'Set the background color in the panel at showtime  '
    Caption = 'Set Color'
    TabOrder = 17
    OnClick = Button6Click
  end
  object Button7: TButton
    Left = 368
    Top = 63
    Width = 81
    Height = 25
    Hint = 'Set the background color in the panel at showtime  '
    Caption = 'Set color'
    TabOrder = 18
    OnClick = Button7Click
  end
  object Memo1: TMemo
    Left = 8
    Top = 184
    Width = 537
    Height = 169
    Lines.Strings = (
      'This Demo program shows you most of the capabilities of the Hera' +
      'ld component.'
      'You can experiment with your own messages, wether you type them ' +
      'in directly in the '
      'editbox or load it from file.'
      'When loading from file you enter the the linenumber of your mess' +
      'age in the box to display it.'
      'Locking is optional. When locked the message remains on screen u' +
      'ntil the user unlocks the '
      'application. '
      'Beeping is optional as are the color settings.'
      'The file with samples is named sample.msg and was located in c:\' +
      'workbench\test, use your own '
      'message file at your convienience'
      'when using this component all color combinations can be used'
      'Double-click the strip or press Ctrl+Shift+H to list the recent ' +
      'messages; rest the pointer on the strip to keep a message up.')
    TabOrder = 19
  end
  object Herald1: THerald
    Left = 0
    Top = 357
    Width = 549
    Height = 20
    Caption = ' '
    TabOrder = 20
    LockButtonGlyph.Data = {
      76010000424D7601000000000000760000002800000020000000100000000100
      0400000000000001000000000000000000001000000000000000000000000000
      80000080000000808000800000008000800080800000C0C0C000808080000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      333333FFFFFFFFFFFFF3300000000000003338888888888888F3308888888888
      803338F33333F33338F3307777707777803338F33338F33338F3307777707777
      803338F33338FF3338F3307777000777803338F333888F3338F3307777000777
      803338F33388833338F3307777777777803338FFFFFFFFFFF8F3300000000000
      0033388888888888883333307033308033333338F8F338F8F333333070333080
      33333338F8F338F8F33333307033308033333338F8FFF8F8F333333070000080
      333333383888883833333333077777033333333383FFFF833333333330000033
      3333333338888833333333333333333333333333333333333333}
    Align = alBottom
    LockButtonHeight = 18
    LockButtonWidth = 18
    LockButtonTop = 1
    LockButtonLeft = 2
    LockButtonNumGlyphs = 2
    ColorTime = 1000
    WarningTime = 5000
    WarningBGColor0 = clRed
    WarningBGColor1 = clYellow
    WarningBGColor2 = clLime
    WarningType0 = mtError
    WarningType1 = mtWarning
    WarningType2 = mtInformation
    PauseOnHover = True
    HistorySize = 10
  end
  object OpenDialogMessages: TOpenDialog
    DefaultExt = 'txt'
    Filter = 'Message files|*.msg|Text Files|*.txt|All files|*.*'
    InitialDir = 'c:\workbench\test'
    Title = 'Message Files'
    Left = 464
    Top = 136
  end
  object ColorDialog1: TColorDialog
    Left = 496
    Top = 136
  end
end
