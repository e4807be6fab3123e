// Loaded into the page before its own scripts, for the sound's tests: every
// tone the page schedules (its start and stop on the audio clock as the page
// asked for them and as they came, later where the clock had already passed
// them, and whether the context was running when it was started), and how many samples that
// were not silent reached the speakers, counted by a worklet at the
// context's destination; and each suspension asked, on the audio clock, with
// the output's latency then.
"use strict";

(function () {
  var log = window.audioLog = {tones: [], suspends: [], heard: 0, sampleRate: 0, metering: false};
  var meter = "registerProcessor('meter', class extends AudioWorkletProcessor {" +
      "  process(inputs) {" +
      "    var channel = inputs[0][0], loud = 0;" +
      "    if (channel) for (var i = 0; i < channel.length; i++) if (channel[i] !== 0) loud++;" +
      "    if (loud) this.port.postMessage(loud);" +
      "    return true;" +
      "  }" +
      "});";
  var meterUrl = URL.createObjectURL(new Blob([meter], {type: "application/javascript"}));
  var Original = window.AudioContext;
  window.AudioContext = function (options) {
    var context = new Original(options);
    var speakers = context.destination;
    var tap = context.createGain();
    tap.connect(speakers);
    log.sampleRate = context.sampleRate;
    context.audioWorklet.addModule(meterUrl).then(function () {
      var node = new AudioWorkletNode(context, "meter");
      node.port.onmessage = function (event) { log.heard += event.data; };
      tap.connect(node);
      node.connect(speakers);
      log.metering = true;
    });
    Object.defineProperty(context, "destination", {value: tap});
    return context;
  };
  window.AudioContext.prototype = Original.prototype;
  var suspend = Original.prototype.suspend;
  Original.prototype.suspend = function () {
    log.suspends.push({at: this.currentTime, latency: (this.outputLatency || 0) + (this.baseLatency || 0)});
    return suspend.apply(this, arguments);
  };

  var start = AudioScheduledSourceNode.prototype.start;
  var stop = AudioScheduledSourceNode.prototype.stop;
  AudioScheduledSourceNode.prototype.start = function (when) {
    var now = this.context.currentTime;
    this.tone = {askedStart: when || 0, start: Math.max(when || 0, now), askedStop: null, stop: null,
                 running: this.context.state === "running"};
    log.tones.push(this.tone);
    return start.apply(this, arguments);
  };
  AudioScheduledSourceNode.prototype.stop = function (when) {
    if (this.tone && this.tone.stop === null) {
      this.tone.askedStop = when || 0;
      this.tone.stop = Math.max(when || 0, this.context.currentTime);
    }
    return stop.apply(this, arguments);
  };
})();
