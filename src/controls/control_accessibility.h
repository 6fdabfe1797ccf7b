#pragma once

namespace orvenda {

// Tells assistive technology (screen readers, through Qt's accessibility and AT-SPI) what each
// picture control is: a radio button or a check box with its state, a push button, a button
// that opens a menu, a link. Without it they are bare widgets that a screen reader calls
// "filler". Call once after creating the QApplication; safe to call again.
void InstallControlAccessibility();

} // namespace orvenda
