#pragma once
// Base fixture of the interface runtime's tests: a headless application
// object, and no keyboard override left behind.
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

#include <QApplication>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::testApp(); }
    void TearDown() override { ui::Keyboard::clearOverride(); }
    static void processEvents() { QCoreApplication::processEvents(); }
};
