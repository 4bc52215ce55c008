object Form1: TForm
  object Herald1: THerald
    LockButtonNumGlyphs = 4
  end
end
