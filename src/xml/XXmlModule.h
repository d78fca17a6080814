// Class queueing and unit registration of the XML unit "XXml".
#pragma once

// Queues the class objects of XXmlObjectOut and XXmlObjectIn.
void QueueXmlModuleClasses();
// Registers the unit and its "XXml_tagging" hook, which reads the engine setting
// "XXml.TaggingEnabled" (0 when absent).
void RegisterXmlUnit();
// The setting as the hook read it. Objects carry no tags in this engine, so the writer
// generates every identifier whatever it says.
bool XmlTaggingEnabled();
