inherited OrderDialog: TOrderDialog
  Caption = 'New order'
  ClientHeight = 220
  PixelsPerInch = 96
  TextHeight = 13
  inherited PanelButtons: TPanel
    Top = 179
    inherited ButtonOK: TButton
      Caption = 'Place order'
    end
  end
  object EditCustomer: TEdit [1]
    Left = 8
    Top = 8
    Width = 240
    Height = 21
    TabOrder = 0
  end
end
