/* Resource ids shared by the resource script and the code that reads them. */
#ifndef VANTREL_RESOURCE_IDS_H
#define VANTREL_RESOURCE_IDS_H

#define kPIPLResourceId 16000
#define kFilterStringListId 16000
#define kErrorStringListId 16050
#define kAboutDialogId 16050
#define kErrorDialogId 16051
#define kParametersDialogId 16100

/* Parameters dialog items */
#define kOKItem 1
#define kCancelItem 2
#define kAngleXItem 3
#define kAngleYItem 5
#define kAngleZItem 6
#define kPerspectiveItem 9
#define kPreviewButtonItem 1000
#define kPreviewAreaItem 1002

/* Error dialog items */
#define kErrorMessageItem 2
#define kErrorCodeItem 3

#endif
