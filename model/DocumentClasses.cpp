/*
 * Registers the stream classes that component streams name, label set first, so that reading such
 * a stream can create an object of each named class.
 */
#include "model/DocumentClasses.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/GraphicObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/streams/ClassRegistry.h"

void RegisterDocumentClasses()
{
    RegisterNewClass(TModelSet::StreamClass());
    RegisterNewClass(TModel::StreamClass());
    RegisterNewClass(TGraphicObject::StreamClass());
    RegisterNewClass(TBackgroundObject::StreamClass());
    RegisterNewClass(TClipartObject::StreamClass());
    RegisterNewClass(TTextObject::StreamClass());
}
