# Precompiled headers: the system headers nearly every file includes (the C++
# standard library, Qt, GoogleTest, Google Benchmark) are compiled once per
# kind of target and reused by every target of that kind.
#
#   qm_precompile_headers(<target> <kind>)
#
# Kinds, by what the target links (the compiler takes a precompiled header
# only when the flags match, and Qt brings its own: -fPIC, QT_*_LIB):
#   std         plain C++, no Qt
#   qt_core     plain C++ linking Qt Core (the settings file, the command line
#               tool): the standard library only, as Qt's keyword macros
#               (slots, signals, emit) must not reach code that does not use Qt
#   qt_widgets  widgets
#   qt_test     widget tests (Qt Test)
#   gtest       GoogleTest tests without Qt
#   benchmark   Google Benchmark programs without Qt
# Each kind has one donor target, qm_pch_<kind>, made of an empty source with
# the same flags as its users; they reuse its header (REUSE_FROM).
option(QM_PRECOMPILED_HEADERS "Precompile the common system headers" ON)

set(QM_PCH_HEADERS_std
    <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <set> <string> <string_view> <utility> <vector>)
set(QM_PCH_HEADERS_qt_core ${QM_PCH_HEADERS_std})
set(QM_PCH_HEADERS_qt_widgets
    ${QM_PCH_HEADERS_std}
    <QAbstractItemView> <QByteArray> <QString> <QStringList> <QAbstractTableModel> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QFileDialog> <QFileInfo> <QFormLayout> <QGridLayout> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
    <QLineEdit> <QMenu> <QPointer> <QPushButton> <QSignalBlocker> <QStyle> <QTableView> <QTimer> <QVBoxLayout>
    <QWidget>)
set(QM_PCH_HEADERS_qt_test ${QM_PCH_HEADERS_qt_widgets} <QtTest>)
set(QM_PCH_HEADERS_gtest ${QM_PCH_HEADERS_std} <gtest/gtest.h>)
set(QM_PCH_HEADERS_benchmark ${QM_PCH_HEADERS_std} <benchmark/benchmark.h>)

# What each kind links, so that the donor is compiled with its users' flags.
set(QM_PCH_LINKS_std)
set(QM_PCH_LINKS_qt_core Qt6::Core)
set(QM_PCH_LINKS_qt_widgets Qt6::Widgets)
set(QM_PCH_LINKS_qt_test Qt6::Widgets Qt6::Test)
set(QM_PCH_LINKS_gtest GTest::gtest)
set(QM_PCH_LINKS_benchmark benchmark::benchmark)

if(QM_PRECOMPILED_HEADERS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # ccache preprocesses a file on a cache miss; with this GCC keeps the
    # precompiled header a reference instead of expanding it again.
    add_compile_options(-fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without a time stamp in the header, ccache can compare it by content.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

function(qm_precompile_headers target kind)
  if(NOT QM_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT DEFINED QM_PCH_HEADERS_${kind})
    message(FATAL_ERROR "qm_precompile_headers(${target} ${kind}): no such kind")
  endif()
  set(donor qm_pch_${kind})
  if(NOT TARGET ${donor})
    set(empty ${PROJECT_BINARY_DIR}/qm_pch_empty.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// The donor of a precompiled header compiles nothing of its own.\n")
    endif()
    add_library(${donor} OBJECT ${empty})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${donor} PRIVATE ${QM_PCH_LINKS_${kind}})
    target_precompile_headers(${donor} PRIVATE ${QM_PCH_HEADERS_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
