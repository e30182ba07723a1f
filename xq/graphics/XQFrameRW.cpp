#include "xq/graphics/XQFrameRW.h"

XQFrameRW::XQFrameRW() : m_local(std::make_unique<XQMatrix4>()), m_second(std::make_unique<XQMatrix4>()) {
  m_local->SetIdentity();
  m_second->SetIdentity();
}

// The base destructor makes the children roots and unlinks this frame.
XQFrameRW::~XQFrameRW() = default;
