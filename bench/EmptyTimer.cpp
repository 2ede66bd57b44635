// The floor for a program that waits with a 10 ms timer, as a capture box does: a Qt
// application whose only work is an empty slot on a 10 ms timer. scripts/bench.sh measures
// the processor time it uses over 20 s beside Config's with a capture box open.
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTimer timer;
    // The Qt display wakes its dispatcher with a precise timer too.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(10);
    return application.exec();
}
