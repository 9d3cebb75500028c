/*
 * Sets up the main view's controls and routes their messages back to the view. The constructor
 * sets only colours and flags; the controls wait for AttachedToWindow, because recording the logo
 * picture needs a view that belongs to a window. The list is kept in the global blv, where
 * SaveSelection later reads the selected row.
 */
#include "sView.h"

#include "Globals.h"

#include "ModeTable.h"

#include <Bitmap.h>
#include <Button.h>
#include <Message.h>
#include <Picture.h>
#include <PictureButton.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <TranslationUtils.h>

sView::sView(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_PULSE_NEEDED) {
    SetViewColor(255, 255, 255, 0);
    SetHighColor(0, 0, 0, 0);
}

sView::~sView() {}

// Runs once, when the view is added to the window, before the window's thread
// starts.
void sView::AttachedToWindow() {
    blv = new BListView(BRect(0, 0, 110, 80), "Modes List", B_SINGLE_SELECTION_LIST,
                        B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
    // Rows must follow table order: SaveSelection takes the selected row's number as the mode.
    for (int i = 0; i < kModeCount; i++)
        blv->AddItem(new BStringItem(kModeTable[i].label, 0, true));

    BScrollView* bsv = new BScrollView("bsv", blv, B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
    AddChild(bsv);
    bsv->MoveTo(10, 10);

    const uint32 resizing = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    BButton* save =
        new BButton(button_frame, "Save", "Save", new BMessage('save'), resizing, flags);
    BButton* reboot = new BButton(button_frame, "Save & Reboot", "Save & Reboot",
                                  new BMessage('rebt'), resizing, flags);
    BButton* cancel =
        new BButton(button_frame, "Cancel", "Cancel", new BMessage('cncl'), resizing, flags);

    // Without its image the logo button is left out; the commands still work.
    BPictureButton* logo = NULL;
    BBitmap* image = BTranslationUtils::GetBitmap("on", NULL);
    if (image != NULL) {
        // Between BeginPicture and EndPicture, drawing is recorded instead of shown, so the bitmap
        // becomes the picture the button uses for both its states.
        BeginPicture(new BPicture());
        DrawBitmap(image, image->Bounds(), about_frame);
        BPicture* picture = EndPicture();
        delete image;
        logo = new BPictureButton(about_frame, "logo", picture, picture, new BMessage('abot'),
                                  B_TWO_STATE_BUTTON, resizing, flags);
    }

    AddChild(save);
    AddChild(reboot);
    AddChild(cancel);
    if (logo != NULL)
        AddChild(logo);

    // All three buttons were made with the same frame and lie on top of each other until moved;
    // the steps of 100 match that frame's width.
    save->MoveTo(5, 115);
    reboot->MoveTo(105, 115);
    cancel->MoveTo(205, 115);
    if (logo != NULL)
        logo->MoveTo(145, 10);

    // A control reports to its window by default, so each one is pointed at this view for its
    // message to reach sView::MessageReceived.
    save->SetTarget(this, NULL);
    reboot->SetTarget(this, NULL);
    cancel->SetTarget(this, NULL);
    if (logo != NULL)
        logo->SetTarget(this, NULL);
}
