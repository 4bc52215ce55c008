object ReportForm: TReportForm
  Left = 0
  Top = 0
  Caption = 'Quarterly report '#8211' '#1054#1090#1095#1105#1090
  Font.Charset = EASTEUROPE_CHARSET
  Font.Color = clGradientActiveCaption
  Font.Style = [fsBold, fsUnderline]
  ZoomFactor = 1.250000000000000000
  Ratio = 0.333333333333333300
  Threshold = -2.5E-7
  Limit = 1.0E20
  Weight = 0.75s
  Price = 1999900c
  Due = 45291.75d
  Serial = 1234567890123
  Mask = 2147483647
  DataSet = ReportData.Orders
  Enabled = True
  Parent = nil
  Summary = 
    'This report covers the orders of the last quarter, grouped by re' +
    'gion and by sales person, with the totals of each group.'
  Smile = #55357#56832' and '#55356#57225
  ColWidths = (
    64
    120
    32)
  Margins = (
    1.5s
    'mm'
    mmTop
    [mmLeft, mmRight]
    (
      2
      3))
  Bands = <
    item [0]
      Caption = 'Header'
      Height = 40
      Columns = <
        item
          Field = 'Region'
        end
        item
          Field = 'Total'
          Format = '#,##0.00'
        end>
    end
    item
      Caption = 'Detail'
      Visible = False
    end>
  Empty = <>
  Logo.Data = {
    0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20
    2122}
  object Header: TPanel [0]
    Left = 0
    Top = 0
    Width = 640
    Height = 41
    object Заголовок: TLabel
      Caption = #1054#1090#1095#1105#1090
    end
    object 見出し: TLabel
      Caption = #35211#20986#12375
    end
  end
  inline Totals: TTotalsFrame
    Left = 0
    Top = 400
    inherited Sum: TLabel
      Caption = '0.00'
    end
  end
  object TLabel
    Caption = 'unnamed'
  end
end
