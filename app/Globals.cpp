/*
 * Defines the globals the window's parts share; blv stays NULL until sView::AttachedToWindow makes
 * the list.
 */
#include "Globals.h"

BListView* blv = NULL;
BRect button_frame(0, 0, 100, 40);
BRect about_frame(0, 0, 165, 60);
BAlert* about = NULL;
