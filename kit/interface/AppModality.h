// Whether one of the application's modal windows is up. While one is, the
// application's other windows drop the user's input instead of queueing it,
// so that nothing done to a blocked window acts once the modal one is gone.
#ifndef KIT_INTERFACE_APP_MODALITY_H
#define KIT_INTERFACE_APP_MODALITY_H

namespace kit {

// A modal window came on screen, or went. Any thread.
void ModalWindowShown();
void ModalWindowGone();
// Any thread, the display's included.
bool ModalWindowUp();

}  // namespace kit

#endif
