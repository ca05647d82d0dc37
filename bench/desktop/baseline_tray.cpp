// The yardstick for start-up and memory: a minimal Japanese tray program in Qt 6 Widgets. A tab
// widget holding 30 buttons and a status bar, in both IPA fonts (the proportional one for the
// window, the fixed-pitch one for half the buttons and a status field), and a tray icon.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont proportional(QStringLiteral("IPAPGothic"));
    proportional.setPixelSize(12);
    QFont fixed(QStringLiteral("IPAGothic"));
    fixed.setPixelSize(12);
    app.setFont(proportional);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline    Ver.1 (基準)"));
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 30; ++i) {
        auto* b = new QPushButton(QStringLiteral("ボタン%1").arg(i + 1), page);
        if (i % 2) b->setFont(fixed);
        grid->addWidget(b, i / 5, i % 5);
    }
    tabs->addTab(page, QStringLiteral("[T] 新規 00:00:00"));
    layout->addWidget(tabs);
    auto* status = new QStatusBar(&window);
    auto* date = new QLabel(QStringLiteral(" 令和 08年12月16日 (水) 12:00:00"));
    date->setFont(fixed);
    status->addWidget(date);
    status->addWidget(new QLabel(QStringLiteral("経過 00:00:00")));
    layout->addWidget(status);

    QPixmap pix(22, 22);
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 253, 240));
        p.setPen(QPen(QColor(40, 70, 150), 2));
        p.drawEllipse(2, 2, 18, 18);
        p.drawLine(11, 11, 11, 5);
        p.drawLine(11, 11, 15, 11);
    }
    QSystemTrayIcon tray{QIcon(pix)};
    tray.setToolTip(QStringLiteral("タイマー"));
    tray.show();

    window.resize(645, 472);
    window.show();
    return QApplication::exec();
}
