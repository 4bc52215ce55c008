inline Frame1: TFrame1 [7]
  A = -9223372036854775808
  B = $FFFFFFFFFFFFFFFF
  C = 1.0E-4950
  D = -0.0
  E = 3.4E38s
  F = -922337203685477.5808c
  G = 2958465.99999999d
  H = 'x' + #13#10 + '' + #55296#56320
  I = <item [-1] J = (()) end>
  K = {}
  L = []
  object TX
    inherited Y: TY [0]
    end
  end
end
