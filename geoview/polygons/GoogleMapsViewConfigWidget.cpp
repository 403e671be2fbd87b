/*
 * Runs the settings form of the map view: it turns the state of the controls into typed choices,
 * and saves and restores them. The radio buttons are read through checkedSource, on which the
 * source queries, the enabling of the buttons and the saved state all rest. polyOptionsChanged
 * remembers the source and file it saw last, so it reports a change once. state and setState must
 * agree on their keys and value types. The mapping and colouring buttons only emit signals; the
 * work is left to whoever is connected.
 */
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"

#include <QFileDialog>
#include <QMessageBox>

GoogleMapsViewConfigWidget::GoogleMapsViewConfigWidget(QWidget* parent) : QWidget(parent) {
  // Must come first: it creates the controls that the lambdas and connections below use.
  setupUi(this);
  auto showPixels = [this] {
    nodePixelsValue->setText(tr("%1 px").arg(nodePixelsSlider->value()));
    nodePixelsSlider->setEnabled(nodeSizeMode() == NodeSizeOnScreen);
  };
  connect(nodePixelsSlider, &QSlider::valueChanged, this, showPixels);
  connect(nodeSizeModeCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, showPixels);
  // Connecting does not run the lambda, so it is called once here to make the label and the slider
  // match the initial values.
  showPixels();
  // Counting nodes needs no property, so the field is disabled for that measure.
  auto enableProperty = [this] { regionProperty->setEnabled(regionMeasure() != RegionNodeCount); };
  connect(regionMeasureCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, enableProperty);
  enableProperty();
}

// Changes nothing, so const methods can use it; with no button checked it answers DefaultShape.
PolyFileType GoogleMapsViewConfigWidget::checkedSource() const {
  if (useDefaultShape->isChecked()) return DefaultShape;
  if (useCsvFile->isChecked()) return CsvFile;
  if (usePolyFile->isChecked()) return PolyFile;
  if (useGeoJsonFile->isChecked()) return GeoJsonFile;
  if (useWorldCountries->isChecked()) return WorldCountries;
  return DefaultShape;
}

// Besides answering, this brings the two action buttons in line with the checked source, so it is
// not a plain getter.
PolyFileType GoogleMapsViewConfigWidget::polyFileType() {
  const PolyFileType type = checkedSource();
  enableNamedSourceActions(type);
  return type;
}

void GoogleMapsViewConfigWidget::enableNamedSourceActions(PolyFileType type) {
  mapToPolygon->setEnabled(isNamedSource(type));
  colourRegions->setEnabled(isNamedSource(type));
}

QString GoogleMapsViewConfigWidget::getGeoJsonFile() const { return geoJsonFile->text(); }
std::string GoogleMapsViewConfigWidget::getGeoJsonNameProperty() const {
  return geoJsonNameProperty->text().trimmed().toStdString();
}
// The combo box index is used as the enum value, so the order of the entries must match
// RegionMeasure. Another index, such as -1 for no selection, counts as RegionNodeCount.
RegionMeasure GoogleMapsViewConfigWidget::regionMeasure() const {
  const int i = regionMeasureCB->currentIndex();
  return i == RegionSum || i == RegionAverage ? RegionMeasure(i) : RegionNodeCount;
}
// Empty while nodes are counted, even if the field holds text; the text stays there for a later
// change of measure.
std::string GoogleMapsViewConfigWidget::getRegionProperty() const {
  return regionMeasure() == RegionNodeCount ? std::string() : regionProperty->text().trimmed().toStdString();
}

QString GoogleMapsViewConfigWidget::getCsvFile() const { return csvFile->text(); }
QString GoogleMapsViewConfigWidget::getPolyFile() const { return polyFile->text(); }
bool GoogleMapsViewConfigWidget::useSharedLayout() const { return layoutCheckBox->isChecked(); }
bool GoogleMapsViewConfigWidget::useSharedSize() const { return sizeCheckBox->isChecked(); }
bool GoogleMapsViewConfigWidget::useSharedShape() const { return shapeCheckBox->isChecked(); }
UnplacedNodes GoogleMapsViewConfigWidget::unplacedNodes() const {
  const int i = unplacedNodesCB->currentIndex();
  return i == UnplacedAtNeighbours || i == UnplacedAtZero ? UnplacedNodes(i) : UnplacedNotDrawn;
}

NodeSizeMode GoogleMapsViewConfigWidget::nodeSizeMode() const {
  return nodeSizeModeCB->currentIndex() == NodeSizeOnTheMap ? NodeSizeOnTheMap : NodeSizeOnScreen;
}
int GoogleMapsViewConfigWidget::nodePixels() const { return nodePixelsSlider->value(); }
// 0 when sizes follow the map, whatever the slider holds.
float GoogleMapsViewConfigWidget::nodePixelsPerUnit() const {
  return nodeSizeMode() == NodeSizeOnScreen ? float(nodePixels()) : 0.f;
}

float GoogleMapsViewConfigWidget::edgeWidth() const { return float(edgeWidthSB->value()); }
// The spin box holds a percentage: 75 gives 0.75.
float GoogleMapsViewConfigWidget::edgeOpacity() const { return float(edgeOpacitySB->value()) / 100.f; }

// Asking also updates the memory: after "a.csv" is replaced by "b.csv", the first call returns
// true and the next one false. Names are compared, not file contents. For GeoJSON the name
// property is part of the comparison, so editing it counts as a change too.
bool GoogleMapsViewConfigWidget::polyOptionsChanged() {
  const PolyFileType type = polyFileType();
  const std::string file = type == CsvFile       ? csvFile->text().toStdString()
                           : type == PolyFile    ? polyFile->text().toStdString()
                           : type == GeoJsonFile ? geoJsonFile->text().toStdString() + '\n' + getGeoJsonNameProperty()
                                                 : std::string();
  // The file is stored along with the type; otherwise the next call would compare it with the
  // former source's file and report a second change.
  if (type != lastPolyFileType) {
    lastPolyFileType = type;
    lastFileName = file;
    return true;
  }
  if (type == DefaultShape || type == WorldCountries || file == lastFileName) return false;
  lastFileName = file;
  return true;
}

// Enum choices are saved as integers, so renumbering an enum would change the meaning of states
// already saved. Texts are saved as typed, without the trimming that the getters apply.
orv::DataSet GoogleMapsViewConfigWidget::state() const {
  orv::DataSet saved;
  saved.set("polyFileType", static_cast<int>(checkedSource()));
  saved.set("csvFileName", csvFile->text().toStdString());
  saved.set("polyFileName", polyFile->text().toStdString());
  saved.set("useSharedLayout", layoutCheckBox->isChecked());
  saved.set("useSharedSize", sizeCheckBox->isChecked());
  saved.set("useSharedShape", shapeCheckBox->isChecked());
  saved.set("unplacedNodes", static_cast<int>(unplacedNodes()));
  saved.set("nodeSizeMode", static_cast<int>(nodeSizeMode()));
  saved.set("nodePixels", nodePixels());
  saved.set("edgeWidth", edgeWidthSB->value());
  saved.set("edgeOpacity", edgeOpacitySB->value());
  saved.set("geoJsonFileName", geoJsonFile->text().toStdString());
  saved.set("geoJsonNameProperty", geoJsonNameProperty->text().toStdString());
  saved.set("regionMeasure", static_cast<int>(regionMeasure()));
  saved.set("regionProperty", regionProperty->text().toStdString());
  saved.set("regionsColoured", regionsColoured);
  return saved;
}

// Missing keys are handled in two ways: the source, the texts, the check boxes and the pixel
// slider keep their present values, while the other settings go back to the defaults set just
// before each get.
void GoogleMapsViewConfigWidget::setState(const orv::DataSet& saved) {
  int type = 0;
  if (saved.get("polyFileType", type)) {
    if (type == DefaultShape) useDefaultShape->setChecked(true);
    if (type == CsvFile) useCsvFile->setChecked(true);
    if (type == PolyFile) usePolyFile->setChecked(true);
    if (type == GeoJsonFile) useGeoJsonFile->setChecked(true);
    if (type == WorldCountries) useWorldCountries->setChecked(true);
    // Asks the buttons rather than using the saved number, because an unknown number has checked
    // none of them.
    enableNamedSourceActions(checkedSource());
  }
  std::string text;
  if (saved.get("csvFileName", text)) csvFile->setText(QString::fromStdString(text));
  if (saved.get("polyFileName", text)) polyFile->setText(QString::fromStdString(text));
  if (saved.get("geoJsonFileName", text)) geoJsonFile->setText(QString::fromStdString(text));
  if (saved.get("geoJsonNameProperty", text)) geoJsonNameProperty->setText(QString::fromStdString(text));
  int measure = RegionNodeCount;
  saved.get("regionMeasure", measure);
  regionMeasureCB->setCurrentIndex(measure == RegionSum || measure == RegionAverage ? measure : RegionNodeCount);
  if (saved.get("regionProperty", text)) regionProperty->setText(QString::fromStdString(text));
  regionsColoured = false;
  saved.get("regionsColoured", regionsColoured);
  bool flag = false;
  if (saved.get("useSharedLayout", flag)) layoutCheckBox->setChecked(flag);
  if (saved.get("useSharedSize", flag)) sizeCheckBox->setChecked(flag);
  if (saved.get("useSharedShape", flag)) shapeCheckBox->setChecked(flag);
  int unplaced = UnplacedNotDrawn;
  saved.get("unplacedNodes", unplaced);
  unplacedNodesCB->setCurrentIndex(unplaced == UnplacedAtNeighbours || unplaced == UnplacedAtZero ? unplaced : UnplacedNotDrawn);
  // A state without this key gives sizes on the map, although nodeSizeMode falls back to on-screen
  // sizes for an unexpected index.
  int sizeMode = NodeSizeOnTheMap;
  saved.get("nodeSizeMode", sizeMode);
  nodeSizeModeCB->setCurrentIndex(sizeMode == NodeSizeOnScreen ? NodeSizeOnScreen : NodeSizeOnTheMap);
  int pixels = 0;
  // The slider clamps a value out of its range.
  if (saved.get("nodePixels", pixels)) nodePixelsSlider->setValue(pixels);
  // The spin boxes clamp values out of their ranges.
  double width = 1.0;
  saved.get("edgeWidth", width);
  // Only a NaN differs from itself, so this test replaces a saved NaN with 1.0.
  edgeWidthSB->setValue(width == width ? width : 1.0);
  int opacity = 100;
  saved.get("edgeOpacity", opacity);
  edgeOpacitySB->setValue(opacity);
}

void GoogleMapsViewConfigWidget::openCsvFileBrowser() {
  const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open csv file"), "./", tr("cvs file (*.*)"));
  // A cancelled dialog keeps the path the user had typed.
  if (!path.isEmpty()) csvFile->setText(path);
}

void GoogleMapsViewConfigWidget::openPolyFileBrowser() {
  const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open .poly file"), "./", tr("Poly file (*.poly)"));
  if (!path.isEmpty()) polyFile->setText(path);
}

void GoogleMapsViewConfigWidget::openCsvHelp() {
  QMessageBox::about(nullptr, tr("Map csv file format"),
                     tr("If you want to import a csv file into this view, your file must be in the format :\n"
                        "id\tlng\tlat\nid\tlng\tlat\n...\nwith id : id of the polygon"));
}

QString GoogleMapsViewConfigWidget::polyFileDownloadSite() { return QStringLiteral("https://download.geofabrik.de/"); }

// The address is appended outside tr(), so translations do not contain it.
void GoogleMapsViewConfigWidget::openPolyHelp() {
  QMessageBox::about(nullptr, tr("Map poly files"),
                     tr(".poly files format are an open street map format.\nYou can donwload .poly file on :\n") +
                         polyFileDownloadSite());
}

void GoogleMapsViewConfigWidget::mapToPolygonSlot() { emit mapToPolygonSignal(); }

void GoogleMapsViewConfigWidget::openGeoJsonFileBrowser() {
  // The ";;" separates two filters, so a GeoJSON file with another extension can still be picked.
  const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open GeoJSON file"), "./",
                                                    tr("GeoJSON file (*.geojson *.json);;All files (*)"));
  if (!path.isEmpty()) geoJsonFile->setText(path);
}

void GoogleMapsViewConfigWidget::colourRegionsSlot() { emit colourRegionsSignal(); }
