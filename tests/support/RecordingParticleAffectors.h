#pragma once
// Particle affectors that record, in one shared log, every particle they
// are asked about, and answer as told.

#include <string>
#include <vector>

#include "engine/particles/QySgParticleAntiCollisionBase.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleForceBase.h"

/// The log every recording affector writes its name into when it is asked.
using AffectorLog = std::vector<std::string>;

/// A force that logs its name.
class RecordingForce : public QySgParticleForceBase {
 public:
  RecordingForce(AffectorLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void ApplyToParticle(QySgBasicParticle& /*particle*/) override { m_log.push_back(m_name); }

 private:
  AffectorLog& m_log;
  std::string m_name;
};

/// A collision that logs its name and answers `handles`.
class RecordingCollision : public QySgParticleCollBase {
 public:
  RecordingCollision(AffectorLog& log, std::string name, int handles)
      : m_log(log), m_name(std::move(name)), m_handles(handles) {}
  int TestParticle(const QySgBasicParticle& /*particle*/, QyParticleCollHit& hit) override {
    m_log.push_back(m_name);
    hit.m_bRespond = false;
    return m_handles;
  }

 private:
  AffectorLog& m_log;
  std::string m_name;
  int m_handles;
};

/// An anti-collision volume that logs its name and answers `shields`.
class RecordingAntiCollision : public QySgParticleAntiCollisionBase {
 public:
  RecordingAntiCollision(AffectorLog& log, std::string name, int shields)
      : m_log(log), m_name(std::move(name)), m_shields(shields) {}
  int ApplyToParticle(QySgBasicParticle& /*particle*/) override {
    m_log.push_back(m_name);
    return m_shields;
  }

 private:
  AffectorLog& m_log;
  std::string m_name;
  int m_shields;
};
