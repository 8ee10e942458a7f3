// The study loop in the browser: pair, choose the child and the words, dictation word by word
// (only the word's number shows), checking with pinyin, saving into the record, review, sheets.
'use strict';

const $ = (id) => document.getElementById(id);
const views = ['pair-view', 'child-view', 'words-view', 'dictation-view', 'check-view', 'review-view', 'sheet-view'];
const state = { csrf: '', pace: null, child: null, words: [], index: 0, reading: 0, paused: true, timer: 0 };

function show(view) {
  for (const id of views) $(id).hidden = id !== view;
  $('tabs').hidden = view === 'pair-view' || state.child === null;
  for (const tab of document.querySelectorAll('#tabs button'))
    tab.classList.toggle('current', tab.dataset.view === view);
}

function tell(text, error) {
  const message = $('message');
  message.textContent = text || '';
  message.hidden = !text;
  message.classList.toggle('error', !!error);
}

async function call(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST', body: JSON.stringify(body),
    headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': state.csrf },
  };
  const response = await fetch(path, options);
  const answer = await response.json().catch(() => ({}));
  if (response.status === 401) { show('pair-view'); throw new Error(answer.error || '请先配对'); }
  if (!response.ok) throw new Error(answer.error || ('出错了（' + response.status + '）'));
  return answer;
}

// Runs `work`, telling its failure instead of losing it.
function guard(work) {
  return (event) => { if (event) event.preventDefault(); work().catch((e) => tell(e.message, true)); };
}

// ---- pairing and the child ----

async function start() {
  try {
    Object.assign(state, { pace: await call('/api/session') });
    state.csrf = state.pace.csrf;
    await chooseChild();
  } catch (e) { if ($('pair-view').hidden) tell(e.message, true); }
}

async function pair() {
  const answer = await call('/api/pair', { code: $('pair-code').value.trim() });
  state.csrf = answer.csrf;
  tell('');
  await start();
}

async function chooseChild() {
  const { children } = await call('/api/children');
  const list = $('children');
  list.replaceChildren();
  for (const child of children) {
    const button = document.createElement('button');
    button.textContent = child.name;
    button.addEventListener('click', guard(() => childChosen(child)));
    list.append(button);
  }
  show('child-view');
}

async function addChild() {
  const child = await call('/api/children', { name: $('child-name').value.trim() });
  $('child-name').value = '';
  await childChosen(child);
}

async function childChosen(child) {
  state.child = child;
  $('child-shown').textContent = child.name;
  tell('');
  await loadLessons();
  show('words-view');
}

// ---- the words ----

async function loadLessons() {
  const select = $('lesson');
  if (select.options.length > 1) return;
  const { lessons } = await call('/api/lessons');
  for (const lesson of lessons) select.add(new Option(lesson.title + '（' + lesson.count + '）', lesson.id));
}

function useWords(words) {
  state.words = words;
  const text = words.length ? '共 ' + words.length + ' 个字词' : '';
  $('chosen-words').textContent = text;
  $('sheet-words').textContent = words.length ? words.map((w) => w.word).join('，') : '请先在“听写”里选择字词';
  $('start-dictation').disabled = words.length === 0;
  updateSheetLink();
}

async function lessonChosen() {
  if ($('lesson').value === '') return useWords([]);
  const lesson = await call('/api/lesson?id=' + encodeURIComponent($('lesson').value));
  useWords(lesson.words);
}

async function typedWords() {
  const words = $('typed-words').value.split(/[\s,，、;；]+/).filter((w) => w);
  if (!words.length) throw new Error('请输入字词');
  useWords((await call('/api/pinyin', { words })).words);
}

// ---- dictation: one word at a time, its number only ----

const audio = () => $('word-audio');

function stopTimer() { clearTimeout(state.timer); state.timer = 0; }

function showNumber() {
  $('dictation-number').textContent = state.index + 1;
  $('dictation-count').textContent = '共 ' + state.words.length + ' 个';
}

function startDictation() {
  Object.assign(state, { index: 0, reading: 0, paused: true });
  stopTimer();
  showNumber();
  $('dictation-state').textContent = '准备好了就点“播放”';
  loadWord();
  show('dictation-view');
}

function loadWord() {
  const player = audio();
  player.removeAttribute('data-duration');
  player.src = '/api/audio?word=' + encodeURIComponent(state.words[state.index].word);
  player.load();
}

function readOnce() {
  audio().currentTime = 0;
  audio().play().catch((e) => {
    state.paused = true;
    tell('这部设备播放不了声音：' + (e.name === 'NotAllowedError' ? '浏览器不允许自动播放，请点“播放”' : e.message), true);
  });
}

// After a reading: the next reading after a short gap, or the pause for writing, then the next word.
function readingEnded() {
  if (state.paused) return;
  state.reading += 1;
  if (state.reading < state.pace.repeat) {
    state.timer = setTimeout(readOnce, state.pace.repeat_gap_ms);
    return;
  }
  $('dictation-state').textContent = '写下来……';
  state.timer = setTimeout(() => nextWord(true), state.pace.pause_ms);
}

function play() {
  state.paused = false;
  state.reading = 0;
  stopTimer();
  $('dictation-state').textContent = '听……';
  readOnce();
}

function again() {
  stopTimer();
  state.paused = true;  // one more reading, then the parent decides
  readOnce();
}

function nextWord(keepPlaying) {
  stopTimer();
  if (state.index + 1 >= state.words.length) {
    state.paused = true;
    $('dictation-state').textContent = '听写结束';
    return showCheck(state.words.length);
  }
  state.index += 1;
  showNumber();
  loadWord();
  if (keepPlaying === true && !state.paused) play();
  else { state.paused = true; $('dictation-state').textContent = '点“播放”读这个字词'; }
}

function pause() {
  state.paused = true;
  stopTimer();
  audio().pause();
  $('dictation-state').textContent = '已暂停';
}

function audioFailed() {
  const code = audio().error ? audio().error.code : 0;
  tell(code === 4 ? '这部设备播放不了这种声音（WAV）' : '取不到这个字词的声音', true);
}

// ---- checking and saving ----

// Checks the first `count` words: a dictation stopped early checks only the words it read.
function showCheck(count) {
  pause();
  state.checked = state.words.slice(0, count);
  const list = $('check-list');
  list.replaceChildren();
  state.checked.forEach((w, i) => {
    const item = document.createElement('li');
    const text = document.createElement('span');
    const word = document.createElement('span'); word.className = 'word'; word.textContent = w.word;
    const pinyin = document.createElement('span'); pinyin.className = 'pinyin'; pinyin.textContent = w.pinyin;
    text.append(word, pinyin);
    const label = document.createElement('label');
    const box = document.createElement('input'); box.type = 'checkbox'; box.id = 'wrong-' + i;
    label.append(box, '写错了');
    item.append(text, label);
    list.append(item);
  });
  $('save').disabled = false;
  show('check-view');
}

async function save() {
  $('save').disabled = true;
  const answers = state.checked.map((w, i) => ({ word: w.word, right: !$('wrong-' + i).checked }));
  try {
    const { saved } = await call('/api/answers', { child: state.child.id, answers });
    tell('已保存 ' + saved + ' 个字词的结果');
    await showReview();
  } catch (e) { $('save').disabled = false; throw e; }
}

// ---- review ----

async function showReview() {
  const due = await call('/api/due?child=' + state.child.id);
  $('due-summary').textContent = due.words.length ? '今天要复习 ' + due.words.length + ' 个字词' : '今天没有要复习的字词';
  const list = $('due-list');
  list.replaceChildren(...due.words.map((w) => { const li = document.createElement('li'); li.textContent = w.word; return li; }));
  const body = $('next-days').tBodies[0];
  body.replaceChildren(...due.next_days.map((count, i) => {
    const row = document.createElement('tr');
    const day = new Date(); day.setDate(day.getDate() + i + 1);
    for (const text of [(day.getMonth() + 1) + '月' + day.getDate() + '日', String(count)]) {
      const cell = document.createElement('td'); cell.textContent = text; row.append(cell);
    }
    return row;
  }));
  state.due = due.words.map((w) => w.word);
  $('dictate-due').disabled = state.due.length === 0;
  show('review-view');
}

async function dictateDue() {
  useWords((await call('/api/pinyin', { words: state.due })).words);
  startDictation();
}

// ---- sheets ----

function updateSheetLink() {
  const query = new URLSearchParams({
    words: state.words.map((w) => w.word).join(','), kind: $('sheet-kind').value,
    tracing: $('sheet-tracing').checked ? '1' : '0', pinyin: $('sheet-pinyin').checked ? '1' : '0',
    hollow: $('sheet-hollow').checked ? '1' : '0', copies: $('sheet-copies').value,
  });
  const link = $('sheet-link');
  if (state.words.length) link.href = '/sheet.pdf?' + query; else link.removeAttribute('href');
}

function wire() {
  $('pair-form').addEventListener('submit', guard(pair));
  $('child-form').addEventListener('submit', guard(addChild));
  $('lesson').addEventListener('change', guard(lessonChosen));
  $('use-typed').addEventListener('click', guard(typedWords));
  $('start-dictation').addEventListener('click', startDictation);
  $('play').addEventListener('click', play);
  $('again').addEventListener('click', again);
  $('next').addEventListener('click', () => nextWord(false));
  $('pause').addEventListener('click', pause);
  $('to-check').addEventListener('click', () => showCheck(state.index + 1));
  $('save').addEventListener('click', guard(save));
  $('dictate-due').addEventListener('click', guard(dictateDue));
  audio().addEventListener('ended', readingEnded);
  audio().addEventListener('error', audioFailed);
  audio().addEventListener('loadedmetadata', () => audio().setAttribute('data-duration', audio().duration));
  for (const id of ['sheet-kind', 'sheet-tracing', 'sheet-pinyin', 'sheet-hollow', 'sheet-copies'])
    $(id).addEventListener('change', updateSheetLink);
  for (let n = 0; n <= 11; n += 1) $('sheet-copies').add(new Option(String(n), n));
  for (const tab of document.querySelectorAll('#tabs button'))
    tab.addEventListener('click', guard(async () => {
      tell('');
      if (tab.dataset.view === 'review-view') return showReview();
      if (tab.dataset.view === 'child-view') return chooseChild();
      show(tab.dataset.view);
    }));
}

wire();
useWords([]);
show('pair-view');
start();
