// The delegate and its editors in a real table view, driven by real events.

#include <QCheckBox>
#include <QColorDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "TestUtils.h"

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/ColorButton.h"
#include "orvel/gui/CoordEditor.h"
#include "orvel/gui/GraphNodeElementModel.h"
#include "orvel/gui/MetaTypes.h"
#include "orvel/gui/OrvelItemDelegate.h"
#include "orvel/gui/OrvelItemEditorCreator.h"

namespace {

// A graph with one node, shown in a visible view through the model and delegate under test. Member
// order matters: the properties and the model are initialised from the graph and node above them.
// Destruction runs backwards, so the view goes before the delegate and model, which it does not
// own, and the graph goes last.
struct Table {
  orv::Graph g;
  orv::node n = g.addNode();
  orv::DoubleProperty* weight = g.getProperty<orv::DoubleProperty>("weight");
  orv::IntegerProperty* count = g.getProperty<orv::IntegerProperty>("count");
  orv::StringProperty* label = g.getProperty<orv::StringProperty>("label");
  orv::BooleanProperty* selection = g.getProperty<orv::BooleanProperty>("viewSelection");
  orv::ColorProperty* color = g.getProperty<orv::ColorProperty>("viewColor");
  orv::LayoutProperty* layout = g.getProperty<orv::LayoutProperty>("viewLayout");
  orv::GraphNodeElementModel model{&g, n.id};
  orv::OrvelItemDelegate delegate;
  QTableView view;
  Table() {
    color->setNodeValue(n, orv::Color(200, 30, 40));
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(500, 400);
    view.horizontalHeader()->setStretchLastSection(true);
    view.show();
    // Keyboard focus goes to the active window, and the editors need it to be typed into.
    QApplication::setActiveWindow(&view);
  }
  // Column 0 holds the values, with one row for each property.
  QModelIndex indexOf(const QString& property) { return model.index(model.rowOf(property), 0); }
  // The rectangle is in viewport coordinates, so clicks at this point must be sent to the viewport
  // and not to the view.
  QPoint centerOf(const QString& property) { return view.visualRect(indexOf(property)).center(); }
  // Selects the cell with a click and opens its editor with F2, as a user would. (The view
  // commits an edit ended with Return on the next pass of the event loop.)
  void openEditor(const QString& property) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(property));
    QTest::keyClick(&view, Qt::Key_F2);
  }
};

// Finds the open editor, which the view parents to its viewport. Looking at direct children alone
// keeps the inner fields of a compound editor from being returned in its place. A closed editor
// can linger hidden until it is deleted, hence the visibility check. Returns null when nothing is
// being edited.
QWidget* currentEditor(QTableView& view) {
  for (QWidget* w : view.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  return nullptr;
}

}  // namespace

// Checks the editor creator by itself first, then the whole way from a key or click in the view to
// the value stored in the graph's property.
class OrvelItemDelegateTest : public QObject {
  Q_OBJECT
 private slots:
  void editorsByType_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<QString>("shown");
    QTest::newRow("colour") << QVariant(QColor(1, 2, 3, 4)) << "orv::ColorButton" << "(1, 2, 3, 4)";
    // 0.1f is not exactly 0.1, yet the text must be the short form and not the digits of the float
    // widened to a double.
    QTest::newRow("coordinate") << QVariant::fromValue(orv::Coord(0.1f, 2, -3)) << "orv::CoordEditor" << "(0.1, 2, -3)";
    QTest::newRow("double") << QVariant(44.8084) << "QLineEdit" << "44.8084";
    QTest::newRow("small double") << QVariant(1e-7) << "QLineEdit" << "1e-07";
    QTest::newRow("int") << QVariant(-12) << "QSpinBox" << "-12";
    QTest::newRow("bool") << QVariant(true) << "QCheckBox" << "true";
    QTest::newRow("text") << QVariant("rue Sainte-Catherine") << "QLineEdit" << "rue Sainte-Catherine";
  }

  void editorsByType() {
    QFETCH(QVariant, value);
    QFETCH(QString, editorClass);
    QFETCH(QString, shown);
    orv::OrvelItemEditorCreator creator;
    // With no parent given, the unique_ptr is the sole owner of the editor.
    std::unique_ptr<QWidget> editor(creator.createEditor(value.userType(), nullptr));
    QVERIFY(editor);
    QCOMPARE(QString(editor->metaObject()->className()), editorClass);
    // The value property named is the editor's own user property, and takes the value.
    const QByteArray property = creator.valuePropertyName(value.userType());
    QCOMPARE(QByteArray(editor->metaObject()->userProperty().name()), property);
    // A double is edited in a QLineEdit, whose user property is its text. Reading it back would
    // give a string and not the double, so the round trip is skipped here and covered by
    // editsADoubleExactly.
    if (value.userType() != QMetaType::Double) {
      QVERIFY(editor->setProperty(property, value));
      QCOMPARE(editor->property(property), value);
    }
    QCOMPARE(orv::OrvelItemEditorCreator::displayText(value), shown);
  }

  void editsADoubleExactly() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    // 0.1 has no exact binary form, so this shows whether the editor starts from the short text
    // "0.1".
    t.weight->setNodeValue(t.n, 0.1);
    t.openEditor("weight");
    auto* edit = qobject_cast<QLineEdit*>(currentEditor(t.view));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("0.1"));
    // Selecting the old text makes the typed digits replace it.
    edit->selectAll();
    QTest::keyClicks(edit, "44.80841234567");
    QTest::keyClick(edit, Qt::Key_Return);
    // The commit comes on a later pass of the event loop, so the check retries. The 13 digits
    // would not survive a value rounded to the usual six.
    QTRY_COMPARE(t.weight->getNodeValue(t.n), 44.80841234567);
  }

  void editsTextAndIntegers() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    t.openEditor("label");
    auto* edit = qobject_cast<QLineEdit*>(currentEditor(t.view));
    QVERIFY(edit);
    QTest::keyClicks(edit, "Bordeaux");
    QTest::keyClick(edit, Qt::Key_Return);
    // Waiting for the stored value also lets the first edit finish before the next editor is
    // opened.
    QTRY_COMPARE(t.label->getNodeValue(t.n), std::string("Bordeaux"));
    t.openEditor("count");
    auto* box = qobject_cast<QSpinBox*>(currentEditor(t.view));
    QVERIFY(box);
    box->selectAll();
    // A QSpinBox accepts 0 to 99 unless told otherwise, so this value also proves that the creator
    // widens the range in the negative direction.
    QTest::keyClicks(box, "-250000");
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(t.count->getNodeValue(t.n), -250000);
  }

  void booleansToggleWithAClickOrSpace() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    // A click in the middle of the cell is enough to turn false into true. It also makes the cell
    // current, which the Space key below depends on.
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, t.centerOf("viewSelection"));
    QCOMPARE(t.selection->getNodeValue(t.n), true);
    QVERIFY(!currentEditor(t.view));  // no editor for booleans
    QTest::keyClick(&t.view, Qt::Key_Space);
    QCOMPARE(t.selection->getNodeValue(t.n), false);
  }

  void editsCoordinates() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    t.layout->setNodeValue(t.n, {1, 2, 3});
    t.openEditor("viewLayout");
    auto* editor = qobject_cast<orv::CoordEditor*>(currentEditor(t.view));
    QVERIFY(editor);
    QCOMPARE(editor->field(1)->text(), QString("2"));
    editor->field(1)->selectAll();
    // Only the middle field is edited, but Return there commits the whole coordinate: x and z must
    // come back as 1 and 3.
    QTest::keyClicks(editor->field(1), "-7.5");
    QTest::keyClick(editor->field(1), Qt::Key_Return);
    QTRY_COMPARE(t.layout->getNodeValue(t.n), orv::Coord(1, -7.5f, 3));
  }

  void picksAColourInTheDialog() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    t.openEditor("viewColor");
    auto* button = qobject_cast<orv::ColorButton*>(currentEditor(t.view));
    QVERIFY(button);
    QCOMPARE(button->color(), QColor(200, 30, 40));
    bool dialogSeen = false;
    // The click further down does not return until the modal dialog closes, so the answer has to
    // be queued first. The timer then fires inside the dialog's own event loop. If no colour
    // dialog is active at that moment, dialogSeen stays false and the test fails.
    QTimer::singleShot(0, [&dialogSeen] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialogSeen = true;
      dialog->setCurrentColor(QColor(10, 200, 30, 128));
      dialog->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(dialogSeen);
    // There is no retry here: the colour, with its alpha of 128, must be stored by the time the
    // click returns.
    QCOMPARE(t.color->getNodeValue(t.n), orv::Color(10, 200, 30, 128));
  }

  void paintsColourSwatches() {
    Table t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.view));
    t.color->setNodeValue(t.n, orv::Color(0, 0, 255));
    // grab() renders the viewport on the spot, so there is no need to wait for a repaint after the
    // colour change.
    const QImage picture = t.view.viewport()->grab().toImage();
    const QRect cell = t.view.visualRect(t.indexOf("viewColor"));
    // The swatch sits at the left of the cell, a little inside it.
    QCOMPARE(picture.pixelColor(cell.left() + 8, cell.center().y()), QColor(0, 0, 255));
  }
};

QTEST_MAIN(OrvelItemDelegateTest)
#include "OrvelItemDelegateTest.moc"
