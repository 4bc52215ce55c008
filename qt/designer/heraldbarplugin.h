#pragma once
// The Qt Designer plugin of HeraldBar: the bar on the widget box's "Specials" group,
// with the strip's palette icon, so that forms (.ui files) hold it and uic makes code
// that includes heraldbar.h.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class HeraldBarPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
  explicit HeraldBarPlugin(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override;

private:
  bool m_initialized = false;
};
