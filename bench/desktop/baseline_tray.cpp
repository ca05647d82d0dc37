// The yardstick for start-up and memory: a minimal Japanese tray program in Qt 6 Widgets. A tab
// widget holding 30 buttons and a status bar, in both IPA fonts (the proportional one for the
// window, the fixed-pitch one for half the buttons and a status field), and a tray icon.
//
//     baseline_tray                 the yardstick for start-up and memory
//     baseline_tray --tick          also, every second, the status field and the tray tip show
//                                   the time: the least a window whose display changes every
//                                   second does, the yardstick for the waiting cost when shown
//     baseline_tray --tick --hidden the same with the window hidden a second after start: the
//                                   yardstick for the waiting cost in the tray
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool tick = args.contains(QStringLiteral("--tick"));
    const bool hidden = args.contains(QStringLiteral("--hidden"));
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

    QTimer second;
    if (tick) {
        second.setTimerType(Qt::PreciseTimer);
        QObject::connect(&second, &QTimer::timeout, [&] {
            const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
            if (!hidden) date->setText(QStringLiteral(" 令和 08年12月16日 (水) ") + now);
            tray.setToolTip(QStringLiteral("タイマー ") + now);
        });
        second.start(1000);
    }

    window.resize(645, 472);
    window.show();
    if (hidden) QTimer::singleShot(1000, &window, &QWidget::hide);
    return QApplication::exec();
}
