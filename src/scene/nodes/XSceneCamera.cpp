/*
 * Field tables of the camera and the proxy, which adds no fields to XNode.
 */
#include "src/scene/nodes/XSceneCamera.h"

QIM_BEGIN_FIELDS(XSceneCamera)
QIM_FIELD(Float32, FocalLength, m_fFocalLength)
QIM_FIELD(Float32, NearClip, m_fNearClip)
QIM_FIELD(Float32, FarClip, m_fFarClip)
QIM_FIELD(Vector2f, Aperture, m_Aperture)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XProxy)
QIM_END_FIELDS()
