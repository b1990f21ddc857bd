#pragma once

#include <functional>

class QQmlApplicationEngine;

// The whole start-up of the app: service registration, the application
// object, the QML engine and the root component. `loaded` runs once the root
// component is loaded (benchmarks attach their probes there).
int runApp(int argc, char *argv[], const std::function<void(QQmlApplicationEngine &)> &loaded = {});
