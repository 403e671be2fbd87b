/*
 * Builds the panel from top to bottom: the address method with its list and check box, a dividing
 * line, the latitude and longitude method with its two lists, then the button and the count label.
 * setupUi creates the widgets and their starting state, and retranslateUi fills in the texts. The
 * starting state has to agree with itself, because the panel class connects the radio buttons only
 * after setupUi has returned, so no slot corrects it.
 */
#pragma once
// The geolocation panel's form: the method radio buttons, the property lists and the
// "Generate Layout" button and the count of nodes without a position, with their object names, texts and initial states.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

class Ui_GeolocalisationConfigWidgetData {
 public:
  // Valid only once setupUi has run. The widgets belong to the form, and the nested layouts belong
  // to verticalLayout after addLayout.
  QVBoxLayout* verticalLayout;
  QLabel* label;
  QRadioButton* addressLocRB;
  QLabel* label_6;
  QLabel* label_2;
  QHBoxLayout* horizontalLayout_3;
  QComboBox* addressPropCB;
  QCheckBox* createLatLngPropsCB;
  QFrame* line;
  QRadioButton* latLngRB;
  QLabel* label_3;
  QHBoxLayout* horizontalLayout_2;
  QLabel* label_4;
  QComboBox* latPropCB;
  QHBoxLayout* horizontalLayout;
  QLabel* label_5;
  QComboBox* lngPropCB;
  QHBoxLayout* horizontalLayout_4;
  QPushButton* genLayoutButton;
  QLabel* positionsLabel;

  // To be called once, before any of the pointers is used. The order of the calls on
  // verticalLayout is the order on screen, so moving a block moves its row.
  void setupUi(QWidget* form) {
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("GeolocalisationConfigWidgetData"));
    form->resize(298, 576);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(label);

    addressLocRB = new QRadioButton(form);
    addressLocRB->setObjectName(QStringLiteral("addressLocRB"));
    // The address method is the one selected at the start; the coordinate lists below are disabled
    // to match it.
    addressLocRB->setChecked(true);
    verticalLayout->addWidget(addressLocRB);

    label_6 = new QLabel(form);
    label_6->setObjectName(QStringLiteral("label_6"));
    verticalLayout->addWidget(label_6);

    label_2 = new QLabel(form);
    label_2->setObjectName(QStringLiteral("label_2"));
    verticalLayout->addWidget(label_2);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addressPropCB = new QComboBox(form);
    addressPropCB->setObjectName(QStringLiteral("addressPropCB"));
    // The list may grow in width but keeps its natural height, so spare height is left to the
    // spacer further down.
    addressPropCB->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    horizontalLayout_3->addWidget(addressPropCB);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_3);

    createLatLngPropsCB = new QCheckBox(form);
    createLatLngPropsCB->setObjectName(QStringLiteral("createLatLngPropsCB"));
    // Ticked at the start, so createLatAndLngProperties() returns true until the user unticks it.
    createLatLngPropsCB->setChecked(true);
    verticalLayout->addWidget(createLatLngPropsCB);

    line = new QFrame(form);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    // Shares its parent with addressLocRB, and radio buttons with the same parent exclude each
    // other, so no button group is needed.
    latLngRB = new QRadioButton(form);
    latLngRB->setObjectName(QStringLiteral("latLngRB"));
    latLngRB->setChecked(false);
    verticalLayout->addWidget(latLngRB);

    label_3 = new QLabel(form);
    label_3->setObjectName(QStringLiteral("label_3"));
    verticalLayout->addWidget(label_3);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_4 = new QLabel(form);
    label_4->setObjectName(QStringLiteral("label_4"));
    horizontalLayout_2->addWidget(label_4);
    latPropCB = new QComboBox(form);
    latPropCB->setObjectName(QStringLiteral("latPropCB"));
    // Goes with addressLocRB being checked. If the method selected at the start changes, this line
    // and the one for lngPropCB have to change too, as no toggled signal reaches the panel's slot
    // during setupUi.
    latPropCB->setEnabled(false);
    latPropCB->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    horizontalLayout_2->addWidget(latPropCB);
    verticalLayout->addLayout(horizontalLayout_2);

    // The longitude row has no spacers, so its list takes the width that the label leaves; the
    // latitude row is built the same way.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label_5 = new QLabel(form);
    label_5->setObjectName(QStringLiteral("label_5"));
    horizontalLayout->addWidget(label_5);
    lngPropCB = new QComboBox(form);
    lngPropCB->setObjectName(QStringLiteral("lngPropCB"));
    lngPropCB->setEnabled(false);
    lngPropCB->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    horizontalLayout->addWidget(lngPropCB);
    verticalLayout->addLayout(horizontalLayout);

    // Takes up the spare height, which keeps the button and the count label at the bottom when the
    // panel is taller than its contents. The 119 is a preferred height, and the layout may stretch
    // it.
    verticalLayout->addItem(new QSpacerItem(20, 119, QSizePolicy::Minimum, QSizePolicy::Expanding));

    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    genLayoutButton = new QPushButton(form);
    genLayoutButton->setObjectName(QStringLiteral("genLayoutButton"));
    horizontalLayout_4->addWidget(genLayoutButton);
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_4);

    // How many nodes the last layout could not place; empty until then.
    positionsLabel = new QLabel(form);
    positionsLabel->setObjectName(QStringLiteral("positionsLabel"));
    // A long message wraps onto further lines instead of asking for a wider panel.
    positionsLabel->setWordWrap(true);
    verticalLayout->addWidget(positionsLabel);

    retranslateUi(form);
  }

  // Sets the fixed texts only. positionsLabel is left out, so a count already shown survives a
  // later call.
  void retranslateUi(QWidget* form) {
    form->setWindowTitle(tr("Geoloc"));
    label->setText(tr("<html><head/><body style=\"font-family:'Sans'; font-size:10pt;\"><p>"
                      "<span style=\"font-weight:600;\">Select geolocalisation method :</span></p></body></html>"));
    // The texts from here on break their lines with explicit newlines, since word wrap is turned
    // on for positionsLabel alone. A longer text without them would ask for a wider panel.
    addressLocRB->setText(tr("By address :"));
    label_6->setText(tr("Contact the Google Maps geolocalisation\nserver to retrieve the latitude and \n"
                        "longitude associated to an address.\nThis operation may take some time."));
    label_2->setText(tr("Select the string property containing\naddresses associated to nodes"));
    createLatLngPropsCB->setText(
        tr("Create a latitude and longitude \nproperties to allow faster layout \nloading in the future"));
    latLngRB->setText(tr("By latitude and longitude : "));
    label_3->setText(tr("Select the metric properties containing\nlatitude and longitude associated to nodes"));
    label_4->setText(tr("latitude :   "));
    label_5->setText(tr("longitude :"));
    genLayoutButton->setText(tr("Generate Layout"));
  }

 private:
  // The whole source text is the lookup key, with its newlines, trailing spaces and markup.
  // Changing even a space, as in "latitude :   ", means an existing translation is no longer found
  // and the source text is shown.
  static QString tr(const char* text) {
    return QCoreApplication::translate("GeolocalisationConfigWidgetData", text);
  }
};

namespace Ui {
// Adds nothing of its own; it gives the form the name in namespace Ui that the panel class
// inherits from.
class GeolocalisationConfigWidgetData : public Ui_GeolocalisationConfigWidgetData {};
}  // namespace Ui
