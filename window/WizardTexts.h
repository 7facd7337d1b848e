// Texts that both calibration wizards show or speak. Like every text of the
// maker pages they stay the same in both languages of the window (the
// wizards' instructions ask the user to press "Next").
#pragma once

// What screen readers call the arrow buttons, which show only a picture.
inline constexpr char kWizardBackName[] = "Back";
inline constexpr char kWizardNextName[] = "Next";
