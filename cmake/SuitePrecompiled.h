// The headers nearly every file of a target reads, compiled once per target
// (cmake/Precompiled.cmake). Each Qt part is taken only where the target
// links it, so a library that loads no widgets sees none here either.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef QT_CORE_LIB
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#endif

#ifdef QT_GUI_LIB
#include <QKeyEvent>
#endif

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#endif
