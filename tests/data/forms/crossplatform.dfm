object ToolForm: TToolForm
  Left = 300
  Top = 200
  Width = 240
  Height = 120
  Caption = 'Tools'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clBlack
  Font.Height = -12
  Font.Name = 'Helvetica'
  Font.Style = []
  PixelsPerInch = 75
  TextHeight = 15
  object ButtonOpen: TSpeedButton
    Left = 8
    Top = 8
    Width = 25
    Height = 25
    Caption = ''
    Glyph.Data = {
      82000000424D7E00000000000000760000002800000004000000020000000100
      0400000000000800000000000000000000001000000000000000000000000000
      80000080000000808000800000008000800080800000C0C0C000808080000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF009FC00000FA0C
      0000}
  end
end
