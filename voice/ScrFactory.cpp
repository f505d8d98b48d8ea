/*
 * Asks a short-lived driver of each reader in turn whether its process runs, then builds and keeps
 * the driver of the first that does. CreateScReader stores the ID and the driver; once an ID is
 * stored, a change of reader is noticed only after Destroy.
 */
#include "ScrFactory.h"

#include "FocusTalk.h"
#include "Orca.h"
#include "PcTalker.h"
#include "ProcessList.h"
#include "XPReader.h"

CScrFactory::~CScrFactory() { Destroy(); }

int CScrFactory::GetScReaderId() {
  if (m_nReaderID != kReaderNone) return m_nReaderID;
  // One reading of the processes for every reader asked after.
  const ProcessSnapshot processes;
  if (CXPReader().IsExecuting()) return kReaderXPReader;
  {
    CPcTalker probe;
    if (probe.IsExecuting()) {
      probe.Init();  // the version it reports decides between XP, Vista and 7
      return probe.m_nReaderID;
    }
  }
  if (CFocusTalk().IsExecuting()) return kReaderFocusTalk;
  if (COrca().IsExecuting()) return kReaderOrca;
  return kReaderNone;
}

CScrReader* CScrFactory::CreateScReader() {
  if (!m_pReader) {
    m_nReaderID = GetScReaderId();
    switch (m_nReaderID) {
      case kReaderXPReader:
        m_pReader = std::make_unique<CXPReader>();
        break;
      case kReaderPcTalkerXP:
      case kReaderPcTalkerVista:
      case kReaderPcTalker7:
        m_pReader = std::make_unique<CPcTalker>();
        break;
      case kReaderFocusTalk:
        m_pReader = std::make_unique<CFocusTalk>();
        break;
      case kReaderOrca:
        m_pReader = std::make_unique<COrca>();
        break;
      default:
        break;
    }
    // A failed Init drops the driver but keeps the ID, so the next call tries the same reader
    // again.
    if (m_pReader && !m_pReader->Init()) m_pReader.reset();
  }
  if (!m_pReader) return nullptr;
  // Set on each call, because CallLibrary clears it after a fault; asking again makes the kept
  // driver active once more.
  m_pReader->m_bActive = 1;
  return m_pReader.get();
}

std::string CScrFactory::GetScReaderName() { return m_pReader ? m_pReader->GetReaderName() : std::string(); }

void CScrFactory::Destroy() {
  m_pReader.reset();
  m_nReaderID = kReaderNone;
}
