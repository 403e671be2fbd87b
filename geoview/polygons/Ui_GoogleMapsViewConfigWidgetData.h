/*
 * Builds the controls of the options form, gives them their starting values and wires them to the
 * form's slots. setupUi comes first: it creates the widgets as children of form, arranges them in
 * nested layouts, calls retranslateUi for the texts and then makes the connections. The two
 * methods share the index order of the combo boxes, since one adds the items and the other names
 * them. Enabling the region buttons is left to the class that inherits this one.
 */
#pragma once
// The view options panel's form: shared-property check boxes, the polygon map source with its
// file fields, browsers and help buttons (the built-in land and countries, csv, .poly, GeoJSON
// with its naming property), "Map to polygon", "Colour regions" with its measure, nodes without a
// position, and how node sizes are drawn (on screen with a pixel scale, or on the map), edge
// width and opacity.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

class Ui_GoogleMapsViewConfigWidgetData {
 public:
  // These pointers are not initialised until setupUi has run. Afterwards form owns the widgets and
  // the layout tree, so nothing here deletes them, and they must not be used once form is gone.
  QVBoxLayout* verticalLayout;
  QVBoxLayout* verticalLayout_2;
  QLabel* label;
  QVBoxLayout* verticalLayout_3;
  QCheckBox* shapeCheckBox;
  QCheckBox* layoutCheckBox;
  QCheckBox* sizeCheckBox;
  QLabel* label_2;
  QRadioButton* useDefaultShape;
  QHBoxLayout* horizontalLayout;
  QRadioButton* useCsvFile;
  QPushButton* csvHelpButton;
  QHBoxLayout* horizontalLayout_2;
  QLineEdit* csvFile;
  QPushButton* csvFilePushButton;
  QHBoxLayout* horizontalLayout_4;
  QRadioButton* usePolyFile;
  QPushButton* polyHelpButton;
  QHBoxLayout* horizontalLayout_3;
  QLineEdit* polyFile;
  QPushButton* polyFilePushButton;
  QPushButton* mapToPolygon;
  QRadioButton* useWorldCountries;
  QRadioButton* useGeoJsonFile;
  QHBoxLayout* geoJsonFileLayout;
  QLineEdit* geoJsonFile;
  QPushButton* geoJsonFilePushButton;
  QLineEdit* geoJsonNameProperty;
  QLabel* polygonMapStatus;
  QHBoxLayout* colourRegionsLayout;
  QComboBox* regionMeasureCB;
  QLineEdit* regionProperty;
  QPushButton* colourRegions;
  QLabel* unplacedLabel;
  QComboBox* unplacedNodesCB;
  QLabel* nodeSizeLabel;
  QComboBox* nodeSizeModeCB;
  QHBoxLayout* nodePixelsLayout;
  QSlider* nodePixelsSlider;
  QLabel* nodePixelsValue;
  QFormLayout* edgeForm;
  QDoubleSpinBox* edgeWidthSB;
  QSpinBox* edgeOpacitySB;
  QComboBox* edgeModeCB;

  void setupUi(QWidget* form) {
    // A name the caller has already given to form is kept.
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("GoogleMapsViewConfigWidgetData"));
    form->resize(292, 576);
    // Passing form installs this as its top layout. The other layouts are created without a parent
    // and get their owner when they are added to an outer one.
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    // Only boldness is set, so family and size still come from form. setFont takes a copy, which
    // lets one local font serve both headings.
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);

    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(bold);
    verticalLayout_2->addWidget(label);

    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    int left, top, right, bottom;
    // Top and right are read so that they can be passed back unchanged; only left and bottom get
    // new values. The later rows reuse the four variables, each reading its own layout's margins
    // first.
    verticalLayout_3->getContentsMargins(&left, &top, &right, &bottom);
    verticalLayout_3->setContentsMargins(6, top, right, 10);
    shapeCheckBox = new QCheckBox(form);
    shapeCheckBox->setObjectName(QStringLiteral("shapeCheckBox"));
    // All three shared-property boxes start checked.
    shapeCheckBox->setChecked(true);
    verticalLayout_3->addWidget(shapeCheckBox);
    layoutCheckBox = new QCheckBox(form);
    layoutCheckBox->setObjectName(QStringLiteral("layoutCheckBox"));
    layoutCheckBox->setChecked(true);
    verticalLayout_3->addWidget(layoutCheckBox);
    sizeCheckBox = new QCheckBox(form);
    sizeCheckBox->setObjectName(QStringLiteral("sizeCheckBox"));
    sizeCheckBox->setChecked(true);
    verticalLayout_3->addWidget(sizeCheckBox);
    verticalLayout_2->addLayout(verticalLayout_3);

    label_2 = new QLabel(form);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFont(bold);
    verticalLayout_2->addWidget(label_2);

    // The five source buttons are all children of form, and Qt makes radio buttons with the same
    // parent exclusive, whatever layout they sit in. Exactly one source is therefore checked from
    // here on. Putting one of them inside a group box would take it out of that set and allow two
    // sources at once.
    useDefaultShape = new QRadioButton(form);
    useDefaultShape->setObjectName(QStringLiteral("useDefaultShape"));
    useDefaultShape->setChecked(true);
    verticalLayout_2->addWidget(useDefaultShape);
    useWorldCountries = new QRadioButton(form);
    useWorldCountries->setObjectName(QStringLiteral("useWorldCountries"));
    verticalLayout_2->addWidget(useWorldCountries);

    QIcon helpIcon;
    // The path names a compiled-in Qt resource. A wrong path still compiles and only leaves the
    // help buttons without their picture.
    helpIcon.addFile(QStringLiteral(":/help-contents.png"), QSize(), QIcon::Normal, QIcon::Off);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    useCsvFile = new QRadioButton(form);
    useCsvFile->setObjectName(QStringLiteral("useCsvFile"));
    horizontalLayout->addWidget(useCsvFile);
    csvHelpButton = new QPushButton(form);
    csvHelpButton->setObjectName(QStringLiteral("csvHelpButton"));
    // A fixed policy holds the help button at its size hint, so extra width in the row goes to the
    // radio button.
    csvHelpButton->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    csvHelpButton->setIcon(helpIcon);
    horizontalLayout->addWidget(csvHelpButton);
    verticalLayout_2->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->getContentsMargins(&left, &top, &right, &bottom);
    // The left margin of 20 sets the file field in from the radio button that enables it.
    horizontalLayout_2->setContentsMargins(20, top, right, bottom);
    csvFile = new QLineEdit(form);
    csvFile->setObjectName(QStringLiteral("csvFile"));
    // The starting state has to agree with the unchecked radio button by hand, because the toggled
    // connection only acts on a later change. Making csv the default source would mean enabling
    // this field and its browse button here too.
    csvFile->setEnabled(false);
    horizontalLayout_2->addWidget(csvFile);
    csvFilePushButton = new QPushButton(form);
    csvFilePushButton->setObjectName(QStringLiteral("csvFilePushButton"));
    csvFilePushButton->setEnabled(false);
    csvFilePushButton->setMinimumSize(QSize(30, 0));
    // Minimum and maximum width are both 30, which pins the width. 16777215 is Qt's largest widget
    // size, so the height has no limit of its own.
    csvFilePushButton->setMaximumSize(QSize(30, 16777215));
    horizontalLayout_2->addWidget(csvFilePushButton);
    verticalLayout_2->addLayout(horizontalLayout_2);

    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    usePolyFile = new QRadioButton(form);
    usePolyFile->setObjectName(QStringLiteral("usePolyFile"));
    horizontalLayout_4->addWidget(usePolyFile);
    polyHelpButton = new QPushButton(form);
    polyHelpButton->setObjectName(QStringLiteral("polyHelpButton"));
    polyHelpButton->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    polyHelpButton->setIcon(helpIcon);
    horizontalLayout_4->addWidget(polyHelpButton);
    verticalLayout_2->addLayout(horizontalLayout_4);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->getContentsMargins(&left, &top, &right, &bottom);
    horizontalLayout_3->setContentsMargins(20, top, right, bottom);
    polyFile = new QLineEdit(form);
    polyFile->setObjectName(QStringLiteral("polyFile"));
    // Disabled for the same reason as the csv field: its radio button starts unchecked.
    polyFile->setEnabled(false);
    horizontalLayout_3->addWidget(polyFile);
    polyFilePushButton = new QPushButton(form);
    polyFilePushButton->setObjectName(QStringLiteral("polyFilePushButton"));
    polyFilePushButton->setEnabled(false);
    polyFilePushButton->setMaximumSize(QSize(30, 16777215));
    horizontalLayout_3->addWidget(polyFilePushButton);
    verticalLayout_2->addLayout(horizontalLayout_3);

    useGeoJsonFile = new QRadioButton(form);
    useGeoJsonFile->setObjectName(QStringLiteral("useGeoJsonFile"));
    verticalLayout_2->addWidget(useGeoJsonFile);
    geoJsonFileLayout = new QHBoxLayout();
    geoJsonFileLayout->setSpacing(0);
    geoJsonFileLayout->setObjectName(QStringLiteral("geoJsonFileLayout"));
    geoJsonFileLayout->setContentsMargins(20, 0, 0, 0);
    geoJsonFile = new QLineEdit(form);
    geoJsonFile->setObjectName(QStringLiteral("geoJsonFile"));
    geoJsonFile->setEnabled(false);
    geoJsonFileLayout->addWidget(geoJsonFile);
    geoJsonFilePushButton = new QPushButton(form);
    geoJsonFilePushButton->setObjectName(QStringLiteral("geoJsonFilePushButton"));
    geoJsonFilePushButton->setEnabled(false);
    geoJsonFilePushButton->setMaximumSize(QSize(30, 16777215));
    geoJsonFileLayout->addWidget(geoJsonFilePushButton);
    verticalLayout_2->addLayout(geoJsonFileLayout);
    geoJsonNameProperty = new QLineEdit(form);
    geoJsonNameProperty->setObjectName(QStringLiteral("geoJsonNameProperty"));
    // The naming property follows the GeoJSON radio button just as the file field does, so it
    // starts disabled with it.
    geoJsonNameProperty->setEnabled(false);
    verticalLayout_2->addWidget(geoJsonNameProperty);
    polygonMapStatus = new QLabel(form);
    polygonMapStatus->setObjectName(QStringLiteral("polygonMapStatus"));
    // Wrapping lets a long message grow downwards instead of widening the panel. Neither method
    // here sets this label's text, so a message put there by other code survives a call to
    // retranslateUi.
    polygonMapStatus->setWordWrap(true);
    verticalLayout_2->addWidget(polygonMapStatus);

    mapToPolygon = new QPushButton(form);
    mapToPolygon->setObjectName(QStringLiteral("mapToPolygon"));
    // Starts disabled because the checked source is the default shape, for which isNamedSource()
    // is false. No connection in setupUi changes this button or colourRegions, so the panel class
    // has to enable both when a named source is chosen.
    mapToPolygon->setEnabled(false);
    verticalLayout_2->addWidget(mapToPolygon);
    colourRegionsLayout = new QHBoxLayout();
    colourRegionsLayout->setObjectName(QStringLiteral("colourRegionsLayout"));
    // Items in the order of RegionMeasure: count, sum, average.
    regionMeasureCB = new QComboBox(form);
    regionMeasureCB->setObjectName(QStringLiteral("regionMeasureCB"));
    // The number of items is fixed here and their texts are set by index in retranslateUi, so a
    // new measure needs a change in both places and in the enum. Adding to an empty box selects
    // item 0, the node count.
    regionMeasureCB->addItems({QString(), QString(), QString()});
    colourRegionsLayout->addWidget(regionMeasureCB);
    regionProperty = new QLineEdit(form);
    regionProperty->setObjectName(QStringLiteral("regionProperty"));
    // Matches the initial measure, the node count, which uses no property. No connection in
    // setupUi enables the field when the measure changes.
    regionProperty->setEnabled(false);
    colourRegionsLayout->addWidget(regionProperty);
    verticalLayout_2->addLayout(colourRegionsLayout);
    colourRegions = new QPushButton(form);
    colourRegions->setObjectName(QStringLiteral("colourRegions"));
    colourRegions->setEnabled(false);
    verticalLayout_2->addWidget(colourRegions);

    unplacedLabel = new QLabel(form);
    unplacedLabel->setObjectName(QStringLiteral("unplacedLabel"));
    verticalLayout_2->addWidget(unplacedLabel);
    unplacedNodesCB = new QComboBox(form);
    unplacedNodesCB->setObjectName(QStringLiteral("unplacedNodesCB"));
    // The items follow UnplacedNodes: 0 not drawn, 1 at the neighbours, 2 at zero. Item 0 becomes
    // current as the first one added, so a new panel does not draw unplaced nodes.
    unplacedNodesCB->addItems({QString(), QString(), QString()});
    verticalLayout_2->addWidget(unplacedNodesCB);
    nodeSizeLabel = new QLabel(form);
    nodeSizeLabel->setObjectName(QStringLiteral("nodeSizeLabel"));
    verticalLayout_2->addWidget(nodeSizeLabel);
    nodeSizeModeCB = new QComboBox(form);
    nodeSizeModeCB->setObjectName(QStringLiteral("nodeSizeModeCB"));
    // The items follow NodeSizeMode: 0 on screen, 1 on the map.
    nodeSizeModeCB->addItems({QString(), QString()});
    nodeSizeModeCB->setCurrentIndex(0);  // on screen: a new view; saved states say how they drew
    verticalLayout_2->addWidget(nodeSizeModeCB);
    nodePixelsLayout = new QHBoxLayout();
    nodePixelsLayout->setObjectName(QStringLiteral("nodePixelsLayout"));
    nodePixelsSlider = new QSlider(Qt::Horizontal, form);
    nodePixelsSlider->setObjectName(QStringLiteral("nodePixelsSlider"));
    // The range is set before the value because a slider clamps its value to the range in force. A
    // minimum of 1 means that the slider cannot ask for nodes of zero pixels.
    nodePixelsSlider->setRange(1, 40);
    nodePixelsSlider->setValue(8);
    nodePixelsLayout->addWidget(nodePixelsSlider);
    nodePixelsValue = new QLabel(form);
    nodePixelsValue->setObjectName(QStringLiteral("nodePixelsValue"));
    // The reserved width keeps the slider's length steady while the text stays within 40 pixels.
    // The text itself is not written here, so the code that uses this form has to fill it in, for
    // the initial 8 as well.
    nodePixelsValue->setMinimumWidth(40);
    nodePixelsLayout->addWidget(nodePixelsValue);
    verticalLayout_2->addLayout(nodePixelsLayout);
    edgeForm = new QFormLayout();
    edgeForm->setObjectName(QStringLiteral("edgeForm"));
    edgeWidthSB = new QDoubleSpinBox(form);
    edgeWidthSB->setObjectName(QStringLiteral("edgeWidthSB"));
    // With steps of 0.5 the arrows go 0.5, 1.0, 1.5 and so on up to 16.0. One decimal is enough to
    // show each of these exactly, and a typed width such as 0.7 is accepted too.
    edgeWidthSB->setRange(0.5, 16.0);
    edgeWidthSB->setSingleStep(0.5);
    edgeWidthSB->setDecimals(1);
    edgeWidthSB->setValue(1.0);
    edgeOpacitySB = new QSpinBox(form);
    edgeOpacitySB->setObjectName(QStringLiteral("edgeOpacitySB"));
    // The box holds whole percent, so an opacity of 0.4 is the value 40 here.
    edgeOpacitySB->setRange(0, 100);
    // Translucent: thousands of edges read as a network where they overlap, not as a mat.
    edgeOpacitySB->setValue(40);
    edgeForm->addRow(QString(), edgeWidthSB);
    edgeForm->addRow(QString(), edgeOpacitySB);
    // Items in the order of EdgeMode: straight, great circle, shortest straight.
    edgeModeCB = new QComboBox(form);
    edgeModeCB->setObjectName(QStringLiteral("edgeModeCB"));
    edgeModeCB->addItems({QString(), QString(), QString()});
    // Without this call item 0, straight, would stay current, as it was selected when the items
    // were added. Reordering the items means changing this index as well.
    edgeModeCB->setCurrentIndex(1);
    edgeForm->addRow(QString(), edgeModeCB);
    verticalLayout_2->addLayout(edgeForm);

    // The spacer expands vertically and takes up spare height, so the controls stay together at
    // the top when the panel is taller than they need.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addLayout(verticalLayout_2);

    // Must come after the last widget and combo item has been created: retranslateUi dereferences
    // the members and sets item texts by index.
    retranslateUi(form);
    // toggled reports both directions. When the user goes from csv to poly, the csv button sends
    // false and disables its field and browse button, while the poly button sends true and enables
    // its own. A setChecked from code that changes the button takes the same path, so restoring a
    // source needs no extra enabling of these fields.
    QObject::connect(useCsvFile, SIGNAL(toggled(bool)), csvFile, SLOT(setEnabled(bool)));
    QObject::connect(usePolyFile, SIGNAL(toggled(bool)), polyFile, SLOT(setEnabled(bool)));
    QObject::connect(useCsvFile, SIGNAL(toggled(bool)), csvFilePushButton, SLOT(setEnabled(bool)));
    QObject::connect(usePolyFile, SIGNAL(toggled(bool)), polyFilePushButton, SLOT(setEnabled(bool)));
    // form is only known as a QWidget here, so its slots are named as strings and looked up at run
    // time. Renaming such a slot in the panel class still compiles, but the connection then fails
    // with a warning and the button does nothing.
    QObject::connect(csvFilePushButton, SIGNAL(clicked()), form, SLOT(openCsvFileBrowser()));
    QObject::connect(polyFilePushButton, SIGNAL(clicked()), form, SLOT(openPolyFileBrowser()));
    QObject::connect(csvHelpButton, SIGNAL(clicked()), form, SLOT(openCsvHelp()));
    QObject::connect(polyHelpButton, SIGNAL(clicked()), form, SLOT(openPolyHelp()));
    QObject::connect(mapToPolygon, SIGNAL(clicked()), form, SLOT(mapToPolygonSlot()));
    QObject::connect(useGeoJsonFile, SIGNAL(toggled(bool)), geoJsonFile, SLOT(setEnabled(bool)));
    QObject::connect(useGeoJsonFile, SIGNAL(toggled(bool)), geoJsonFilePushButton, SLOT(setEnabled(bool)));
    QObject::connect(useGeoJsonFile, SIGNAL(toggled(bool)), geoJsonNameProperty, SLOT(setEnabled(bool)));
    QObject::connect(geoJsonFilePushButton, SIGNAL(clicked()), form, SLOT(openGeoJsonFileBrowser()));
    QObject::connect(colourRegions, SIGNAL(clicked()), form, SLOT(colourRegionsSlot()));
    // Looks for slots of form named on_objectName_signalName and connects them to the child of
    // that name, so it has to run after the object names are set.
    QMetaObject::connectSlotsByName(form);
  }

  // May be called again after a language change: it sets texts only and leaves checked buttons,
  // numbers, typed text and the current combo items as they are.
  void retranslateUi(QWidget* form) {
    form->setWindowTitle(tr("Options"));
    label->setText(tr("Use shared property for :"));
    shapeCheckBox->setText(tr("Shape"));
    layoutCheckBox->setText(tr("Layout"));
    sizeCheckBox->setText(tr("Size"));
    label_2->setText(tr("Polygon mode shape file :"));
    useDefaultShape->setText(tr("Use default shape"));
    useCsvFile->setText(tr("Use csv file"));
    csvHelpButton->setText(QString());
    csvFilePushButton->setText(tr("..."));
    usePolyFile->setText(tr("Use poly file"));
    polyHelpButton->setText(QString());
    polyFilePushButton->setText(tr("..."));
    mapToPolygon->setText(tr("Map to polygon"));
    useWorldCountries->setText(tr("Use world countries"));
    useGeoJsonFile->setText(tr("Use GeoJSON file"));
    geoJsonFilePushButton->setText(tr("..."));
    // Shown only while the field is empty. It is a hint and has no effect on the lookup, so it
    // must be kept in step with the code that chooses the default name.
    geoJsonNameProperty->setPlaceholderText(tr("Name regions by (default: name, NAME, ADMIN, NAME_EN, id)"));
    // The index ties each text to a RegionMeasure value. Swapping two texts here would make the
    // panel offer one measure and report another.
    regionMeasureCB->setItemText(0, tr("Count nodes"));
    regionMeasureCB->setItemText(1, tr("Sum of"));
    regionMeasureCB->setItemText(2, tr("Average of"));
    regionProperty->setPlaceholderText(tr("numeric node property"));
    colourRegions->setText(tr("Colour regions"));
    unplacedLabel->setText(tr("Nodes without a position :"));
    unplacedNodesCB->setItemText(0, tr("not drawn"));
    unplacedNodesCB->setItemText(1, tr("at the centre of their placed neighbours"));
    // The degree sign is not ASCII, and translate() reads its source text as UTF-8, so the literal
    // has to be compiled as UTF-8.
    unplacedNodesCB->setItemText(2, tr("at 0°, 0°"));
    nodeSizeLabel->setText(tr("Node size :"));
    nodeSizeModeCB->setItemText(0, tr("on screen"));
    nodeSizeModeCB->setItemText(1, tr("on the map"));
    nodePixelsSlider->setToolTip(tr("Pixels of a node of size 1 drawn on screen"));
    if (auto* l = qobject_cast<QLabel*>(edgeForm->labelForField(edgeWidthSB))) l->setText(tr("Edge width :"));
    if (auto* l = qobject_cast<QLabel*>(edgeForm->labelForField(edgeOpacitySB))) l->setText(tr("Edge opacity :"));
    // A suffix is display only: value() still returns the bare number. The leading space is part
    // of the translated text and has to be kept by translations.
    edgeWidthSB->setSuffix(tr(" px"));
    edgeOpacitySB->setSuffix(tr(" %"));
    if (auto* l = qobject_cast<QLabel*>(edgeForm->labelForField(edgeModeCB))) l->setText(tr("Edges :"));
    edgeModeCB->setItemText(0, tr("Straight"));
    edgeModeCB->setItemText(1, tr("Great circle"));
    edgeModeCB->setItemText(2, tr("Shortest straight"));
  }

 private:
  // This class is not a QObject and has no tr() of its own. The context string is part of the key
  // under which translations are found, so changing it, or an English text, loses the existing
  // translation and shows the source text.
  static QString tr(const char* text) {
    return QCoreApplication::translate("GoogleMapsViewConfigWidgetData", text);
  }
};

namespace Ui {
// Gives the form its name in the Ui namespace, as Qt's generated forms do. The panel class
// inherits from it, which makes the widgets above its own members.
class GoogleMapsViewConfigWidgetData : public Ui_GoogleMapsViewConfigWidgetData {};
}  // namespace Ui
