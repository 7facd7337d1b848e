// The keyboard focus rests only on a control the user can see. Qt lets
// setFocus() reach a control that is not seen, on a page that is not shown
// or under a hidden control (an assistive technology's focus action, code
// that focuses a control), and the keys then operate it unseen. The guard
// watches every focus change of the application: focus that lands on such a
// control goes back to the last seen control it rested on, where that one
// is still seen in the same window, else the window keeps no focused
// control.
// A focused control that stops being seen (it, or a control around it, is
// hidden or disabled: the pages while the link fails, a wizard's step, a
// page switch) gives the focus to the next seen control that Tab stops at
// and a click focuses too; where the window has none, the window keeps no
// focused control. A control that only Tab focuses (a speed button, which
// Space presses) gets the focus only from the user's own Tab: a key meant
// for the hidden control does not press it.
// Moving the focus between seen controls (a click, Tab, a page switch, code)
// is left as it is.
#pragma once

// Installs the guard, once per application object; later calls do nothing.
// A page control installs it with its first object.
void KeepFocusOnSeenControls();
