object A: TA
  B = 'crlf'
  object C: TC
    D = 1
  end
end
