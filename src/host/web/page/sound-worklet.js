// The chip's samples, as the machine makes them, to the sound device. The
// queue starts playing 100 ms ahead, drops what piles up past 400 ms (the
// machine was held up), and counts the times it ran dry while playing. In
// the audio worklet it is the processor's; where the worklet is missing the
// page loads this file too and pulls from the queue on its own thread.
class SoundQueue {
  constructor(rateHz) {
    this.rateHz = rateHz;
    this.chunks = [];
    this.offset = 0;
    this.queued = 0;
    this.started = false;
    this.underruns = 0;
    this.played = 0;
  }

  push(chunk) {
    this.chunks.push(chunk);
    this.queued += chunk.length;
    if (this.queued <= this.rateHz * 0.4) return;
    while (this.queued > this.rateHz * 0.1) {
      this.queued -= this.chunks[0].length - this.offset;
      this.chunks.shift();
      this.offset = 0;
    }
  }

  pull(out) {
    if (!this.started && this.queued < this.rateHz * 0.1) {
      out.fill(0);
      return;
    }
    this.started = true;
    let i = 0;
    while (i < out.length && this.chunks.length) {
      const c = this.chunks[0];
      const n = Math.min(out.length - i, c.length - this.offset);
      out.set(c.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      this.queued -= n;
      if (this.offset === c.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    this.played += i;
    if (i < out.length) {
      out.fill(0, i);
      ++this.underruns;
      this.started = false;
    }
  }
}

if (typeof registerProcessor === 'function') {
  registerProcessor('zulander-sound', class extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.echo = options.processorOptions && options.processorOptions.echo;
      this.queue = new SoundQueue(sampleRate);
      this.port.onmessage = (m) => this.queue.push(m.data);
    }

    process(inputs, outputs) {
      this.queue.pull(outputs[0][0]);
      if (this.echo) this.port.postMessage({ block: outputs[0][0].slice() });
      if (currentFrame % (128 * 64) === 0)
        this.port.postMessage({ underruns: this.queue.underruns, played: this.queue.played });
      return true;
    }
  });
}
