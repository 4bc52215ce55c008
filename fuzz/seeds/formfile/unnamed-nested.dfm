object TForm
  object TPanel
    object TPanel
      object THerald
      end
    end
  end
end
