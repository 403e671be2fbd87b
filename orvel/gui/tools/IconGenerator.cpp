// Draws the host's icons into orvel/gui/icons. Run by hand after changing a drawing:
//   build/bin/orvel-gui-icons orvel/gui/icons
// Every icon is drawn here from shapes; none comes from anywhere else.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor ink(40, 52, 70);
const QColor accent(32, 120, 200);
const QColor nodeFill(250, 170, 50);
const QColor green(40, 160, 70);
const QColor red(205, 50, 50);

// Every drawing works on a 32 x 32 canvas; other sizes are scaled.
void save(const QString& path, int size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  draw(p);
  p.end();
  if (!image.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void drawNode(QPainter& p, QPointF c, qreal r, const QColor& fill = nodeFill) {
  p.setPen(QPen(ink, 1.5));
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
}

void drawEdge(QPainter& p, QPointF a, QPointF b) {
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

void drawPlus(QPainter& p, QPointF c, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 6.5, 6.5);
  p.setBrush(color);
  p.drawEllipse(c, 5.5, 5.5);
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
  p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
}

// An arrow head pointing along angle (radians) with its tip at tip.
void drawArrowHead(QPainter& p, QPointF tip, qreal angle, qreal length, const QColor& color) {
  const QPointF back(qCos(angle) * length, qSin(angle) * length);
  const QPointF side(-qSin(angle) * length * 0.6, qCos(angle) * length * 0.6);
  QPolygonF head;
  head << tip << tip - back + side << tip - back - side;
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(head);
}

// The mouse pointer used by the selection icons: tip at tip, about 18 units tall.
void drawPointer(QPainter& p, QPointF tip, qreal scale = 1.0) {
  QPainterPath arrow;
  arrow.moveTo(0, 0);
  arrow.lineTo(0, 17);
  arrow.lineTo(4.2, 13.2);
  arrow.lineTo(7.2, 19.5);
  arrow.lineTo(10, 18.2);
  arrow.lineTo(7.1, 12);
  arrow.lineTo(12.5, 12);
  arrow.closeSubpath();
  p.save();
  p.translate(tip);
  p.scale(scale, scale);
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.restore();
}

void navigation(QPainter& p) {
  // Four arrows out of a centre disc: moving the view in every direction.
  const QPointF c(16, 16);
  for (int i = 0; i < 4; ++i) {
    const qreal a = i * M_PI / 2;
    const QPointF dir(qCos(a), qSin(a));
    p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c + dir * 4, c + dir * 10.5);
    drawArrowHead(p, c + dir * 15.5, a, 6, accent);
  }
  p.setPen(QPen(ink, 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(c, 3.6, 3.6);
}

void information(QPainter& p) {
  // A pointer over an information bubble.
  p.setPen(QPen(accent.darker(130), 1.2));
  p.setBrush(accent);
  p.drawEllipse(QPointF(21.5, 10.5), 8.5, 8.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(21.5, 6.3), 1.6, 1.6);
  p.drawRoundedRect(QRectF(20.1, 8.8, 2.8, 7.5), 1, 1);
  drawPointer(p, QPointF(4, 10), 1.0);
}

void pluginView(QPainter& p) {
  // A window showing a small graph.
  p.setPen(QPen(ink, 1.4));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 4, 28, 24), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  p.drawRoundedRect(QRectF(2.7, 4.7, 26.6, 5), 2, 2);
  p.drawRect(QRectF(2.7, 7.5, 26.6, 2.2));
  const QPointF a(9, 15), b(23, 14), c(15, 24);
  drawEdge(p, a, b);
  drawEdge(p, b, c);
  drawEdge(p, a, c);
  drawNode(p, a, 3);
  drawNode(p, b, 3);
  drawNode(p, c, 3, QColor(120, 190, 90));
}

void pluginInteractor(QPainter& p) {
  // A computer mouse with its left button lit.
  const QRectF body(8, 4, 16, 25);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(Qt::white);
  p.drawRoundedRect(body, 8, 8);
  QPainterPath left;
  left.moveTo(16, 4);
  left.arcTo(QRectF(8, 4, 16, 16), 90, 90);
  left.lineTo(16, 12);
  left.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  p.drawPath(left);
  p.setPen(QPen(ink, 1.2));
  p.drawLine(QPointF(8.3, 12), QPointF(23.7, 12));
  p.drawLine(QPointF(16, 4.2), QPointF(16, 12));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.5));
  p.drawRoundedRect(body, 8, 8);
}

void selection(QPainter& p) {
  // A dashed rubber band around two nodes, with the pointer at its corner.
  drawNode(p, QPointF(9, 10), 3);
  drawNode(p, QPointF(18, 8), 3);
  p.setPen(QPen(accent, 1.6, Qt::DashLine));
  p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 45));
  p.drawRect(QRectF(3, 3, 20, 13));
  drawPointer(p, QPointF(22, 15), 0.85);
}

void selectionModifier(QPainter& p) {
  // A box with corner handles and a move cross: move, scale and rotate the selection.
  p.setPen(QPen(accent, 1.4, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(5, 5, 22, 22));
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::white);
  for (QPointF c : {QPointF(5, 5), QPointF(27, 5), QPointF(5, 27), QPointF(27, 27)})
    p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
  const QPointF c(16, 16);
  for (int i = 0; i < 4; ++i) {
    const qreal a = i * M_PI / 2;
    const QPointF dir(qCos(a), qSin(a));
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c, c + dir * 5.5);
    drawArrowHead(p, c + dir * 9, a, 4.2, ink);
  }
}

void addNode(QPainter& p) {
  drawNode(p, QPointF(14, 17), 9);
  drawPlus(p, QPointF(24, 8), green);
}

void addEdge(QPainter& p) {
  const QPointF a(7, 24), b(25, 11);
  const qreal angle = qAtan2(b.y() - a.y(), b.x() - a.x());
  const QPointF tip = b - QPointF(qCos(angle), qSin(angle)) * 5.2;
  drawEdge(p, a, tip - QPointF(qCos(angle), qSin(angle)) * 3);
  drawArrowHead(p, tip, angle, 5.5, ink);
  drawNode(p, a, 4.5);
  drawNode(p, b, 4.5);
  drawPlus(p, QPointF(9, 8), green);
}

void editBends(QPainter& p) {
  // An edge with two bends, each with a square handle; one handle is being dragged.
  const QPointF a(5, 26), b1(11, 9), b2(22, 20), t(27, 5);
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPolygonF line;
  line << a << b1 << b2 << t;
  p.drawPolyline(line);
  drawNode(p, a, 3.5);
  drawNode(p, t, 3.5);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(b1.x() - 3, b1.y() - 3, 6, 6));
  p.setBrush(red);
  p.drawRect(QRectF(b2.x() - 3, b2.y() - 3, 6, 6));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ICON_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.filePath("32"));
  save(out.filePath("i_navigation.png"), 32, navigation);
  save(out.filePath("i_select.png"), 32, information);
  save(out.filePath("32/plugin_view.png"), 32, pluginView);
  save(out.filePath("32/plugin_interactor.png"), 32, pluginInteractor);
  save(out.filePath("i_selection.png"), 32, selection);
  save(out.filePath("i_move.png"), 32, selectionModifier);
  save(out.filePath("i_addnode.png"), 32, addNode);
  save(out.filePath("i_addedge.png"), 32, addEdge);
  save(out.filePath("i_bends.png"), 32, editBends);
  return 0;
}
