// The GUI tests' common headers on top of the plain tests' ones: Qt Widgets, parsed once for
// all GUI test programs instead of once in each of their sources. Qt Test stays out: its
// headers read QT_TESTCASE_BUILDDIR, which differs from one test folder to the next.
#pragma once

#include "tests/support/test_pch.h"

#include <QtWidgets>
