object Form1: TFuzzForm
  Caption = 'caf'#233' '#8364' ' + 'joined'#13#10'two lines'
  Color = clBtnFace
  Font.Style = [fsBold, fsItalic]
  Visible = True
  OnCreate = FormCreate
  object Herald1: THerald
    Align = alTop
    Color = $00C0FFEE
    ParentFont = False
    MsgFile = ''
    MsgText.Strings = (
      'Serious Error'
      'Warning'
      'it''s the '#39'third'#39)
    ColorTime = 1000
    WarningTime = 5000
    UnlockKey = 27
    DoBeep = True
    OnTimer = Herald1Timer
    OnUnlock = Herald1Unlock
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
  end
  object Panel1: TPanel
    Align = alClient
    BevelOuter = bvNone
    object SpeedButton1: TSpeedButton
      Left = 10
      Top = 10
      Caption = '&Show'
      OnClick = Button1Click
    end
    object Edit1: TEdit
      Left = 10
      Top = 40
      TabStop = False
      ReadOnly = True
      Text = '-$7FFF'
    end
  end
end
